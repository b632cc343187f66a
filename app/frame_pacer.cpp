/*
 * Decides for each loop step whether to draw, from the events noted since the last drawn frame and
 * the times of that frame and the last input.
 */
#include "app/frame_pacer.h"

bool CFramePacer::isPlayerInput(PlatformEvent::Type type) {
    using T = PlatformEvent::Type;
    switch (type) {
    case T::KeyDown:
    case T::Char:
    case T::MouseMove:
    case T::LButtonDown:
    case T::LButtonUp:
    case T::RButtonDown:
    case T::RButtonUp: return true;
    default: return false;
    }
}

void CFramePacer::onEvent(PlatformEvent::Type type, std::uint32_t nowMs) {
    m_eventSinceFrame = true;
    if (isPlayerInput(type)) {
        m_inputSeen = true;
        m_lastInputMs = nowMs;
    }
}

bool CFramePacer::frameWanted(std::uint32_t nowMs, bool onlyDecorationMoves) {
    const bool calm = onlyDecorationMoves && m_framesDrawn && !m_eventSinceFrame &&
                      !(m_inputSeen && static_cast<std::uint32_t>(nowMs - m_lastInputMs) < kInputHoldMs);
    // After a calm frame at 1000 ms, a step at 1016 is skipped and one at 1033 drawn. Skipping
    // changes no state, so the elapsed time keeps growing.
    if (calm && static_cast<std::uint32_t>(nowMs - m_lastFrameMs) < kCalmFrameDueMs) return false;
    m_framesDrawn = true;
    m_eventSinceFrame = false;
    m_lastFrameMs = nowMs;
    return true;
}
