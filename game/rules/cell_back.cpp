/*
 * Runs a cell's fade once its delay has elapsed, and separately its cleanliness, one explosion at
 * a time.
 */
#include "game/rules/cell_back.h"

#include <algorithm>

CCellBack::CCellBack(const Vec4& position, int state) : m_position(position), m_state(state) {}

void CCellBack::update(float dtMs) {
    m_delay -= dtMs;
    if (m_delay > 0.0f) {
        return;
    }
    m_delay = 0.0f;
    // The step ignores dtMs: at 0.05 an update, a full fade takes about 20 updates.
    m_alpha = std::clamp(m_alpha + m_alphaStep, 0.0f, 1.0f);
}

void CCellBack::cleanOneStep() {
    switch (m_state) {
        case Locked:
            m_state = Dirty;
            break;
        case Dirty:
            m_state = Worn;
            break;
        default:
            m_state = Clean;
            break;
    }
}
