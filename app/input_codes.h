// Key codes and mouse flags as every screen and widget compares them: the
// classic virtual key numbers (27 Escape, 13 Enter ...) and button flags, so
// that no code above the platform layer knows which windowing library is used.
#pragma once

namespace VirtualKey {
constexpr int kBackspace = 8;
constexpr int kTab = 9;
constexpr int kEnter = 13;
constexpr int kShift = 16;
constexpr int kControl = 17;
constexpr int kAlt = 18;
constexpr int kPause = 19;
constexpr int kCapsLock = 20;
constexpr int kEscape = 27;
constexpr int kSpace = 32;
constexpr int kPageUp = 33;
constexpr int kPageDown = 34;
constexpr int kEnd = 35;
constexpr int kHome = 36;
constexpr int kLeft = 37;
constexpr int kUp = 38;
constexpr int kRight = 39;
constexpr int kDown = 40;
constexpr int kInsert = 45;
constexpr int kDelete = 46;
constexpr int kDigit0 = 48;  // '0' .. '9' are 48 .. 57
constexpr int kLetterA = 65; // 'A' .. 'Z' are 65 .. 90
constexpr int kLetterV = 86;
constexpr int kApps = 93;    // the menu key; a game controller's Start
constexpr int kNumpad0 = 96; // numeric keypad 0 .. 9 are 96 .. 105
constexpr int kMultiply = 106;
constexpr int kAdd = 107;
constexpr int kSubtract = 109;
constexpr int kDecimal = 110;
constexpr int kDivide = 111;
constexpr int kF1 = 112;     // F1 .. F12 are 112 .. 123
constexpr int kF4 = 115;
}  // namespace VirtualKey

// Flags handed with every mouse event: the buttons held and the modifier keys
// down at the moment of the event.
namespace MouseFlag {
constexpr unsigned kLeftButton = 0x0001;
constexpr unsigned kRightButton = 0x0002;
constexpr unsigned kShift = 0x0004;
constexpr unsigned kControl = 0x0008;
constexpr unsigned kMiddleButton = 0x0010;
}  // namespace MouseFlag
