// A game controller presses the keys the screens already answer: the D-pad
// and the left stick the arrows (repeating while held), A Enter, B Escape,
// Start the menu key.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>

#include "app/input_codes.h"
#include "app/platform/platform_gamepad.h"

namespace {

// An answer of 0 means that no key is pressed, as for X, the guide button and the shoulder.
TEST(GamepadKeys, ButtonsPressTheKeysTheyStandFor) {
    struct Case {
        int button;
        int expected;
    };
    const Case cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, VirtualKey::kUp},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, VirtualKey::kDown},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, VirtualKey::kLeft},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, VirtualKey::kRight},
        {SDL_CONTROLLER_BUTTON_A, VirtualKey::kEnter},
        {SDL_CONTROLLER_BUTTON_B, VirtualKey::kEscape},
        {SDL_CONTROLLER_BUTTON_START, VirtualKey::kApps},
        {SDL_CONTROLLER_BUTTON_X, 0},
        {SDL_CONTROLLER_BUTTON_GUIDE, 0},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 0},
    };
    for (const Case& c : cases) {
        // A new object for each row, because a direction held from the row before would change the
        // answer.
        GamepadKeys keys;
        EXPECT_EQ(keys.buttonDown(c.button, 1000), c.expected) << SDL_GameControllerGetStringForButton(
            static_cast<SDL_GameControllerButton>(c.button));
    }
}

TEST(GamepadKeys, TheLeftStickPressesAnArrowOnceItLeavesTheDeadZone) {
    struct Case {
        int axis;
        int value;
        int expected;
    };
    // The limit itself already counts as pushed: a value of edge presses Right, edge - 1 gives 0.
    // The same holds on the negative side, and on the vertical axis positive values mean down.
    const int edge = GamepadKeys::kDeadZone;
    const Case cases[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, -32768, VirtualKey::kLeft},
        {SDL_CONTROLLER_AXIS_LEFTX, 32767, VirtualKey::kRight},
        {SDL_CONTROLLER_AXIS_LEFTY, -32768, VirtualKey::kUp},
        {SDL_CONTROLLER_AXIS_LEFTY, 32767, VirtualKey::kDown},
        {SDL_CONTROLLER_AXIS_LEFTX, edge, VirtualKey::kRight},
        {SDL_CONTROLLER_AXIS_LEFTX, edge - 1, 0},   // inside the dead zone
        {SDL_CONTROLLER_AXIS_LEFTY, -(edge - 1), 0},
        {SDL_CONTROLLER_AXIS_RIGHTX, 32767, 0},     // the right stick does nothing
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, 0},
    };
    for (const Case& c : cases) {
        GamepadKeys keys;
        EXPECT_EQ(keys.axisMotion(c.axis, c.value, 1000), c.expected) << "axis " << c.axis << " at " << c.value;
    }
}

// The stick reports one axis at a time, so each answer depends on the value last seen on the other
// one. The arrow belongs to the axis pushed further, and a key comes out only when that arrow
// changes.
TEST(GamepadKeys, AStickHeldOneWayPressesOnlyOnceUntilItTurnsOrComesBack) {
    GamepadKeys keys;
    const int x = SDL_CONTROLLER_AXIS_LEFTX;
    const int y = SDL_CONTROLLER_AXIS_LEFTY;
    EXPECT_EQ(keys.axisMotion(x, 20000, 0), VirtualKey::kRight);
    EXPECT_EQ(keys.axisMotion(x, 30000, 10), 0);               // further the same way
    // The sideways value is still 30000, more than 15000, so the direction stays Right and nothing
    // new is pressed.
    EXPECT_EQ(keys.axisMotion(y, 15000, 20), 0);               // slanted, still mostly right
    // Now 32000 beats the 30000 still held sideways, so the direction turns without passing
    // through the middle.
    EXPECT_EQ(keys.axisMotion(y, 32000, 30), VirtualKey::kDown);  // now mostly down
    // Down was already the direction, so losing the sideways part presses nothing.
    EXPECT_EQ(keys.axisMotion(x, 0, 40), 0);
    EXPECT_EQ(keys.axisMotion(y, 0, 50), 0);                   // back in the middle
    EXPECT_EQ(keys.repeatDue(5000), 0) << "a stick let go must not repeat";
    // The way back through the middle cleared the direction, so the same push presses Down again.
    EXPECT_EQ(keys.axisMotion(y, 32000, 60), VirtualKey::kDown);
}

// Runs the same timetable for three ways to hold Left and let it go. A released stick seldom rests
// at exactly zero, so -200 stands for let go, and releaseAll covers a controller that is pulled
// out while a button is down.
TEST(GamepadKeys, AHeldDirectionRepeatsLikeAKeyboardKeyUntilReleased) {
    struct Source {
        const char* name;
        std::function<int(GamepadKeys&)> hold;
        std::function<void(GamepadKeys&)> release;
    };
    const Source sources[] = {
        {"d-pad", [](GamepadKeys& k) { return k.buttonDown(SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0); },
         [](GamepadKeys& k) { k.buttonUp(SDL_CONTROLLER_BUTTON_DPAD_LEFT); }},
        {"stick", [](GamepadKeys& k) { return k.axisMotion(SDL_CONTROLLER_AXIS_LEFTX, -32768, 0); },
         [](GamepadKeys& k) { k.axisMotion(SDL_CONTROLLER_AXIS_LEFTX, -200, 0); }},
        {"unplugged", [](GamepadKeys& k) { return k.buttonDown(SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0); },
         [](GamepadKeys& k) { k.releaseAll(); }},
    };
    const unsigned first = GamepadKeys::kFirstRepeatMs;
    const unsigned every = GamepadKeys::kRepeatMs;
    for (const Source& s : sources) {
        GamepadKeys keys;
        ASSERT_EQ(s.hold(keys), VirtualKey::kLeft) << s.name;
        // Times count from the press at 0. If the two constants were 400 and 50, nothing would
        // come at 399, Left at 400, nothing at 449 and Left again at 450. The order of the calls
        // matters, because a repeat that is handed out moves the next one on.
        EXPECT_EQ(keys.repeatDue(first - 1), 0) << s.name;
        EXPECT_EQ(keys.repeatDue(first), VirtualKey::kLeft) << s.name;
        EXPECT_EQ(keys.repeatDue(first + every - 1), 0) << s.name;
        EXPECT_EQ(keys.repeatDue(first + every), VirtualKey::kLeft) << s.name;
        s.release(keys);
        // This is far beyond the time of the next repeat, so only the release can explain the
        // silence.
        EXPECT_EQ(keys.repeatDue(first + 10 * every), 0) << s.name;
    }
}

// The newest direction takes over the repeating, timed from its own press: Right went down at 100,
// so its first repeat is due at 100 plus the first delay. Letting go of Up, which no longer
// repeats, must not stop it.
TEST(GamepadKeys, ReleasingAnotherDirectionKeepsTheHeldOneRepeating) {
    GamepadKeys keys;
    EXPECT_EQ(keys.buttonDown(SDL_CONTROLLER_BUTTON_DPAD_UP, 0), VirtualKey::kUp);
    EXPECT_EQ(keys.buttonDown(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 100), VirtualKey::kRight);
    keys.buttonUp(SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(keys.repeatDue(100 + GamepadKeys::kFirstRepeatMs), VirtualKey::kRight);
    // Action buttons never repeat.
    GamepadKeys action;
    EXPECT_EQ(action.buttonDown(SDL_CONTROLLER_BUTTON_A, 0), VirtualKey::kEnter);
    EXPECT_EQ(action.repeatDue(10000), 0);
}

}  // namespace
