/*
 * Runs a push button from mouse or keyboard and draws the band for its current state. The owner
 * gets its command on the press; the release only changes the look.
 */
#include "ui/button.h"

#include "graphics/texture.h"
#include "ui/click_sound.h"

CButton::CButton(CWidget* owner, CTexture* texture) : m_owner(owner), m_texture(texture) {
    if (texture != nullptr) {
        m_width = static_cast<float>(texture->width());
        m_height = static_cast<float>(texture->height()) * 0.25f;
    }
}

bool CButton::contains(int x, int y) const { return hitsRectangle(m_x, m_y, m_width, m_height, x, y); }

bool CButton::onMouseMove(int x, int y, unsigned) {
    if (!m_visible) return false;
    // A held press shows as hover or normal as soon as the mouse moves.
    if (contains(x, y)) {
        m_state = kHover;
        return true;
    }
    m_state = kNormal;
    return false;
}

bool CButton::onLButtonDown(int x, int y, unsigned) {
    if (!m_visible || !contains(x, y)) return false;
    playClickSound();
    m_state = kPressed;
    // The state is set before the call, so the owner sees kPressed and a state it sets itself is
    // kept.
    if (m_owner != nullptr) m_owner->onCommand(this);
    return true;
}

bool CButton::onLButtonUp(int, int, unsigned) {
    // No hit test is needed: a move off the button has already replaced kPressed with kNormal.
    if (!m_visible || m_state != kPressed) return false;
    m_state = kHover;
    return true;
}

bool CButton::activateByKey() {
    if (!m_visible) return false;
    playClickSound();
    if (m_owner != nullptr) m_owner->onCommand(this);
    return true;
}

void CButton::reset() { m_state = kNormal; }

void CButton::draw() {
    if (!m_visible || m_texture == nullptr) return;
    drawStateBand(m_texture, m_x, m_y, m_z, m_width, m_height, m_state, kBands);
}
