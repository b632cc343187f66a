// CFramePacer: whether a step of the loop draws a frame while the window is
// in front. Every step is drawn while something the player follows may move:
// a game, an open window, the pointer, a key's answer. When the screens say
// only decoration moves (the main menu's dragons) the eye cannot tell a lower
// rate, and on the software renderer each frame not drawn is CPU given back,
// so frames are then drawn at kCalmFrameRate. The loop still steps, reads its
// events and updates at the full rate; only drawing waits.
#pragma once

#include <cstdint>

#include "app/platform/platform_window.h"

class CFramePacer {
public:
    // Times are the millisecond clock's; differences are taken unsigned, so
    // its wrap is a small step like any other.
    static constexpr std::uint32_t kCalmFrameRate = 30;
    // A calm frame is due from three quarters of its period on (25 ms): the
    // steps of a 60 a second loop, a millisecond early or late, then land on
    // every second one instead of sometimes every third.
    static constexpr std::uint32_t kCalmFrameDueMs = 1000 * 3 / 4 / kCalmFrameRate;
    // The player's input keeps the full rate this long after it came, so a
    // pointer moved slowly (a few events a second) is followed smoothly.
    static constexpr std::uint32_t kInputHoldMs = 1000;

    // Every event the loop reads, at the time it read it. The player's input
    // (pointer, buttons, keys, typed characters) brings the full rate back
    // for kInputHoldMs; any other event (the window shown, resized, moved)
    // has the next step drawn, so its answer is not late.
    void onEvent(PlatformEvent::Type type, std::uint32_t nowMs);

    // Whether the step at nowMs draws; onlyDecorationMoves is what the screens
    // on show say of themselves now. A frame it allows counts as drawn.
    bool frameWanted(std::uint32_t nowMs, bool onlyDecorationMoves);

    static bool isPlayerInput(PlatformEvent::Type type);

private:
    bool m_framesDrawn = false;
    bool m_eventSinceFrame = false;
    bool m_inputSeen = false;
    std::uint32_t m_lastFrameMs = 0;
    std::uint32_t m_lastInputMs = 0;
};
