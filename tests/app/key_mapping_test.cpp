// Keys and typed text reach screens as the classic virtual key codes and
// 8-bit characters that every screen compares against.
#include <gtest/gtest.h>

#include <SDL.h>

#include "app/input_codes.h"
#include "app/platform/platform_events.h"

namespace {

TEST(KeyMapping, KeysBecomeTheCodesScreensCompare) {
    struct Case {
        SDL_Keycode key;
        int expected;
    };
    const Case cases[] = {
        {SDLK_ESCAPE, 27},  {SDLK_RETURN, 13},  {SDLK_KP_ENTER, 13}, {SDLK_BACKSPACE, 8},
        {SDLK_DELETE, 46},  {SDLK_HOME, 36},    {SDLK_END, 35},      {SDLK_LEFT, 37},
        {SDLK_RIGHT, 39},   {SDLK_INSERT, 45},  {SDLK_v, 86},        {SDLK_F4, 115},
        {SDLK_a, 'A'},      {SDLK_z, 'Z'},      {SDLK_0, '0'},       {SDLK_9, '9'},
        {SDLK_F1, 112},     {SDLK_F12, 123},    {SDLK_KP_0, 96},     {SDLK_KP_9, 105},
        {SDLK_LCTRL, 17},   {SDLK_RSHIFT, 16},  {SDLK_SPACE, 32},    {SDLK_MINUS, 189},
        {SDLK_APPLICATION, 93}, {SDLK_KP_5, 101},
        {SDLK_UNKNOWN, 0},  {SDLK_MUTE, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(virtualKeyFromKeycode(c.key), c.expected) << SDL_GetKeyName(c.key);
}

TEST(KeyMapping, TypedTextBecomesEightBitCharacters) {
    struct Case {
        const char* utf8;
        std::string expected;
    };
    const Case cases[] = {
        {"a", "a"},
        {"Hello 1!", "Hello 1!"},
        {"\xC3\xA9", "\xE9"},              // e acute, inside the 8-bit range
        {"\xC3\xBF", "\xFF"},              // y diaeresis, the last 8-bit character
        {"\xE2\x82\xAC", ""},              // euro sign: beyond 8 bits, dropped
        {"\xF0\x9F\x99\x82x", "x"},        // four-byte character dropped, the rest kept
        {"\xC3", ""},                      // sequence cut short by the end of the text
        {"\xC3z", "z"},                    // broken sequence: the next character survives
        {"\x80q", "q"},                    // stray continuation byte
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(latin1FromUtf8(c.utf8), c.expected) << c.utf8;
    EXPECT_EQ(latin1FromUtf8(nullptr), "");
}

}  // namespace
