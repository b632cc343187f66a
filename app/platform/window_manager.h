// Whether a window manager runs on the window's desktop. Kept apart from the
// window code because the window system's own headers define many short
// macro names.
#pragma once

struct SDL_Window;

namespace WindowManager {

// True when a window manager that follows the desktop conventions runs (it
// frames windows, so a window leaving full screen gets a frame back). False
// without one, or when the window system is not X.
bool isRunning(SDL_Window* window);

}  // namespace WindowManager
