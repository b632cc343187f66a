// Which steps of a 60 a second loop draw a frame: all of them while anything
// the player follows may move, every second one while only decoration moves,
// and all of them again from the player's input on.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/frame_pacer.h"

namespace {

using T = PlatformEvent::Type;

struct Event {
    std::uint32_t atMs;  // after the origin
    T type;
};

struct Clock {
    std::uint32_t originMs;     // the millisecond clock at 0
    std::uint32_t firstStepMs;  // the first step, after the origin
};

// Steps every 1000/60 ms from the first step on; before each step the events
// due by then are read, as the loop does. calm says per step whether the
// screens have only decoration moving ('c') or not ('-'); the answer is one
// character a step: 'X' drawn, '.' not.
std::string drawnSteps(Clock run, const std::string& calm, const std::vector<Event>& events) {
    CFramePacer pacer;
    std::string drawn;
    std::size_t next = 0;
    for (std::size_t step = 0; step < calm.size(); ++step) {
        const std::uint32_t at = run.firstStepMs + static_cast<std::uint32_t>(step * 50 / 3);
        for (; next < events.size() && events[next].atMs <= at; ++next)
            pacer.onEvent(events[next].type, run.originMs + events[next].atMs);
        drawn += pacer.frameWanted(run.originMs + at, calm[step] == 'c') ? 'X' : '.';
    }
    return drawn;
}

TEST(FramePacer, OnlyDecorationMovingHalvesTheRateUntilThePlayerActs) {
    struct Case {
        const char* what;
        Clock run;
        const char* calm;
        std::vector<Event> events;
        const char* drawn;
    };
    constexpr Clock kFromZero{1000, 0};
    // Input at 0 and steps from 950 ms on: the full rate holds while less
    // than a second has passed since the last input.
    constexpr Clock kNearTheSecond{1000, 950};
    constexpr Clock kAcrossTheWrap{0xFFFFFFFFu - 500, 950};
    // Steps fall at 0, 16, 33, 50, 66, 83, 100, 116 ... ms after the first.
    const Case cases[] = {
        {"a screen where more than decoration moves", kFromZero, "------------", {}, "XXXXXXXXXXXX"},
        {"only decoration: every second step, the first drawn", kFromZero, "cccccccccccc", {}, "X.X.X.X.X.X."},
        {"a window opens over the calm menu", kFromZero, "cccc--------", {}, "X.X.XXXXXXXX"},
        {"the window closes again", kFromZero, "----cccccccc", {}, "XXXX.X.X.X.X"},
        {"the pointer moves", kFromZero, "cccccccccccc", {{50, T::MouseMove}}, "X.XXXXXXXXXX"},
        {"a key", kFromZero, "cccccccccccc", {{50, T::KeyDown}}, "X.XXXXXXXXXX"},
        {"a typed character", kFromZero, "cccccccccccc", {{50, T::Char}}, "X.XXXXXXXXXX"},
        {"the left button down", kFromZero, "cccccccccccc", {{50, T::LButtonDown}}, "X.XXXXXXXXXX"},
        {"the left button up", kFromZero, "cccccccccccc", {{50, T::LButtonUp}}, "X.XXXXXXXXXX"},
        {"the right button down", kFromZero, "cccccccccccc", {{50, T::RButtonDown}}, "X.XXXXXXXXXX"},
        {"the right button up", kFromZero, "cccccccccccc", {{50, T::RButtonUp}}, "X.XXXXXXXXXX"},
        // The window's own events are answered by the next frame, no more.
        {"the window gets the focus", kFromZero, "cccccccccccc", {{50, T::FocusGained}}, "X.XX.X.X.X.X"},
        {"the window is restored", kFromZero, "cccccccccccc", {{50, T::Restored}}, "X.XX.X.X.X.X"},
        {"the window is resized", kFromZero, "cccccccccccc", {{50, T::Resized}}, "X.XX.X.X.X.X"},
        {"the window is moved", kFromZero, "cccccccccccc", {{50, T::Moved}}, "X.XX.X.X.X.X"},
        {"a key released or the middle button", kFromZero, "cccccccccccc", {{50, T::Other}}, "X.XX.X.X.X.X"},
        {"the full rate ends a second after the input", kNearTheSecond, "cccccccccccc", {{0, T::MouseMove}},
         "XXX.X.X.X.X."},
        {"it is counted from the last input", kNearTheSecond, "cccccccccccc",
         {{0, T::MouseMove}, {40, T::MouseMove}}, "XXXXXX.X.X.X"},
        {"the millisecond clock wraps", {0xFFFFFFFFu - 40, 0}, "cccccccccccc", {}, "X.X.X.X.X.X."},
        {"the second of full rate runs across the wrap", kAcrossTheWrap, "cccccccccccc", {{0, T::KeyDown}},
         "XXX.X.X.X.X."},
    };
    for (const Case& c : cases) EXPECT_EQ(drawnSteps(c.run, c.calm, c.events), c.drawn) << c.what;
}

}  // namespace
