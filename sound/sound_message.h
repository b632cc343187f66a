// How the sound code tells the player that a sound file failed: a modal box
// in the running game. The window code installs the real box; until then, and
// in tests, the text goes to "game.log" so nothing waits for a click.
#pragma once

namespace SoundMessage {

using ShowFunction = void (*)(const char* text, const char* caption);

// nullptr restores the default (a line in the log).
void setShowFunction(ShowFunction show);
void show(const char* text, const char* caption);

}  // namespace SoundMessage
