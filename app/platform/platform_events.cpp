/*
 * Turns SDL key symbols and UTF-8 text into the codes screens compare. A key symbol is tried as a
 * letter or digit first, then against the named, function, keypad and punctuation tables, where 0
 * passes it on to the next. Text is decoded separately, and no state is kept between calls.
 */
#include "app/platform/platform_events.h"

#include <SDL.h>

#include "app/input_codes.h"

namespace {

// Virtual key numbers of US-layout punctuation, for which VirtualKey has no names.
int punctuationKey(int keycode) {
    switch (keycode) {
    case ';': return 186;
    case '=': return 187;
    case ',': return 188;
    case '-': return 189;
    case '.': return 190;
    case '/': return 191;
    case '`': return 192;
    case '[': return 219;
    case '\\': return 220;
    case ']': return 221;
    case '\'': return 222;
    default: return 0;
    }
}

int functionKey(int keycode) {
    // SDL numbers F1 to F12 consecutively, so the offset carries over: F4 gives 112 + 3 = 115.
    if (keycode >= SDLK_F1 && keycode <= SDLK_F12) return VirtualKey::kF1 + (keycode - SDLK_F1);
    return 0;
}

int keypadKey(int keycode) {
    // SDL puts keypad 0 after 9, so it needs its own case below; keypad 5 gives 96 + 1 + 4 = 101.
    if (keycode >= SDLK_KP_1 && keycode <= SDLK_KP_9) return VirtualKey::kNumpad0 + 1 + (keycode - SDLK_KP_1);
    switch (keycode) {
    case SDLK_KP_0: return VirtualKey::kNumpad0;
    case SDLK_KP_ENTER: return VirtualKey::kEnter;
    case SDLK_KP_MULTIPLY: return VirtualKey::kMultiply;
    case SDLK_KP_PLUS: return VirtualKey::kAdd;
    case SDLK_KP_MINUS: return VirtualKey::kSubtract;
    case SDLK_KP_PERIOD: return VirtualKey::kDecimal;
    case SDLK_KP_DIVIDE: return VirtualKey::kDivide;
    default: return 0;
    }
}

int namedKey(int keycode) {
    switch (keycode) {
    case SDLK_BACKSPACE: return VirtualKey::kBackspace;
    case SDLK_TAB: return VirtualKey::kTab;
    case SDLK_RETURN: return VirtualKey::kEnter;
    case SDLK_ESCAPE: return VirtualKey::kEscape;
    case SDLK_SPACE: return VirtualKey::kSpace;
    case SDLK_DELETE: return VirtualKey::kDelete;
    case SDLK_INSERT: return VirtualKey::kInsert;
    case SDLK_HOME: return VirtualKey::kHome;
    case SDLK_END: return VirtualKey::kEnd;
    case SDLK_PAGEUP: return VirtualKey::kPageUp;
    case SDLK_PAGEDOWN: return VirtualKey::kPageDown;
    case SDLK_LEFT: return VirtualKey::kLeft;
    case SDLK_RIGHT: return VirtualKey::kRight;
    case SDLK_UP: return VirtualKey::kUp;
    case SDLK_DOWN: return VirtualKey::kDown;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VirtualKey::kShift;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VirtualKey::kControl;
    case SDLK_LALT:
    case SDLK_RALT: return VirtualKey::kAlt;
    case SDLK_PAUSE: return VirtualKey::kPause;
    case SDLK_CAPSLOCK: return VirtualKey::kCapsLock;
    case SDLK_APPLICATION: return VirtualKey::kApps;
    default: return 0;
    }
}

}  // namespace

int virtualKeyFromKeycode(int keycode) {
    // SDL names letter keys by their lower-case character: 'c' gives 99 - 97 + 65 = 67.
    if (keycode >= 'a' && keycode <= 'z') return keycode - 'a' + VirtualKey::kLetterA;
    if (keycode >= '0' && keycode <= '9') return keycode;
    if (int key = namedKey(keycode)) return key;
    if (int key = functionKey(keycode)) return key;
    if (int key = keypadKey(keycode)) return key;
    return punctuationKey(keycode);
}

std::string latin1FromUtf8(const char* utf8) {
    std::string out;
    if (utf8 == nullptr) return out;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p != 0) {
        const unsigned char lead = *p;
        if (lead < 0x80) {
            out.push_back(static_cast<char>(lead));
            ++p;
            continue;
        }
        // A stray continuation byte or an invalid lead gets length 1, which counts as malformed,
        // so just that byte is skipped.
        int length = (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 1;
        unsigned codePoint = length == 2 ? (lead & 0x1Fu) : length == 3 ? (lead & 0x0Fu) : (lead & 0x07u);
        bool wellFormed = length > 1;
        for (int i = 1; i < length && wellFormed; ++i) {
            // The terminating zero fails this test too, so a text cut off in mid-sequence is not
            // read past its end.
            if ((p[i] & 0xC0) != 0x80) {
                wellFormed = false;
                length = i;  // resume at the byte that broke the sequence
            } else {
                codePoint = (codePoint << 6) | (p[i] & 0x3Fu);
            }
        }
        // The bytes C3 A9 give E9 and are kept; the euro sign, 20AC, is dropped. The lower bound
        // rejects overlong ASCII such as C1 81 for 'A'.
        if (wellFormed && codePoint >= 0x80 && codePoint <= 0xFF) out.push_back(static_cast<char>(codePoint));
        p += length;
    }
    return out;
}
