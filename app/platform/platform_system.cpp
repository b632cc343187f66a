/*
 * Passes each request straight to SDL and keeps no state of its own; the clipboard functions work
 * only while SDL's video subsystem is running.
 */
#include "app/platform/platform_system.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "app/core/log.h"

namespace Platform {

std::uint32_t millisecondClock() { return SDL_GetTicks(); }

void sleepMs(std::uint32_t milliseconds) { SDL_Delay(milliseconds); }

void showSystemCursor(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

bool clipboardText(std::string& text) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || !SDL_HasClipboardText()) return false;
    char* raw = SDL_GetClipboardText();
    if (raw == nullptr) return false;
    // Copied before SDL's buffer is freed; on every false return above, text keeps its old value.
    text = raw;
    SDL_free(raw);
    return true;
}

bool setClipboardText(const std::string& text) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    return SDL_SetClipboardText(text.c_str()) == 0;
}

bool isHeadless() {
    const char* value = std::getenv("VELMORA_HEADLESS");
    // Unset, empty and exactly "0" mean no; anything else counts as yes, even "false" or "00".
    return value != nullptr && value[0] != '\0' && std::strcmp(value, "0") != 0;
}

void showMessageBox(const std::string& title, const std::string& text) {
    if (isHeadless()) {
        logMessage("Message box \"%s\": %s", title.c_str(), text.c_str());
        return;
    }
    // The null parent lets the box appear without a window.
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), nullptr) != 0)
        logMessage("Message box \"%s\" could not be shown: %s", title.c_str(), text.c_str());
}

}  // namespace Platform
