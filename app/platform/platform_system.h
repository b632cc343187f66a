// Services of the host system that are not tied to the window: the clock,
// sleeping, the system cursor, the text clipboard and a modal message box.
#pragma once

#include <cstdint>
#include <string>

namespace Platform {

// Milliseconds since an arbitrary start; wraps after about 49 days.
std::uint32_t millisecondClock();
void sleepMs(std::uint32_t milliseconds);

void showSystemCursor(bool show);

// False when the clipboard holds no text.
bool clipboardText(std::string& text);
bool setClipboardText(const std::string& text);

// A modal box with an OK button. With VELMORA_HEADLESS set (tests, unattended
// runs) the text goes to the log instead, since nobody could click the box.
void showMessageBox(const std::string& title, const std::string& text);
bool isHeadless();

}  // namespace Platform
