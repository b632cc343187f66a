/*
 * Forwards pointer queries to the bound window; without one, the position is a default CPoint and
 * acquiring has no effect.
 */
#include "app/input.h"

#include "app/platform/platform_window.h"

void CInput::initInput(CPlatformWindow* window) {
    m_window = window;
    m_acquired = true;
}

void CInput::shutdownInput() {
    m_window = nullptr;
    m_acquired = false;
}

void CInput::setAcquired(bool acquired) { m_acquired = acquired && m_window != nullptr; }

void CInput::refresh() {}

CPoint CInput::cursorPosition() const {
    return m_window != nullptr ? m_window->cursorPosition() : CPoint{};
}
