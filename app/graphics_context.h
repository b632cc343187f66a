// Listeners told when the OpenGL context goes away and when a new one is made
// (every switch between windowed and full-screen presentation). The texture
// list registers here to drop its GL objects and upload them again; the
// platform layer itself knows nothing about textures.
#pragma once

#include <functional>

namespace GraphicsContext {

using Hook = std::function<void()>;

// beforeRelease runs while the old context is still current; afterCreate runs
// with the new context current. Either may be empty. Returns an id for
// removeListener. Listeners run in the order they were added.
int addListener(Hook beforeRelease, Hook afterCreate);
void removeListener(int id);

void notifyBeforeRelease();
void notifyAfterCreate();

}  // namespace GraphicsContext
