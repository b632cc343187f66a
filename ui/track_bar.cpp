#include "ui/track_bar.h"

#include "app/input_codes.h"
#include "graphics/texture.h"

CTrackBar::CTrackBar(CWidget* owner, CTexture* knobTexture) : m_owner(owner), m_texture(knobTexture) {
    if (knobTexture != nullptr) {
        m_knobWidth = static_cast<float>(knobTexture->width());
        m_knobHeight = static_cast<float>(knobTexture->height());
    }
}

float CTrackBar::knobX() const { return m_x + (m_value - m_min) * (m_length / (m_max - m_min)); }

// A press on the knob starts a drag; a press on the track beside it moves the
// knob there at once and drags on from there, so a click is enough.
bool CTrackBar::onLButtonDown(int x, int y, unsigned flags) {
    m_dragging = false;
    if (!m_visible) return false;
    const bool onKnob = hitsRectangle(knobX(), m_y, m_knobWidth, m_knobHeight, x, y);
    if (!onKnob && !hitsRectangle(m_x, m_y, m_length + m_knobWidth, m_knobHeight, x, y)) return false;
    m_dragging = true;
    if (!onKnob) onMouseMove(x, y, flags);
    return true;
}

// The knob's centre follows the cursor, clamped to the ends of the track; the
// drag goes on wherever the cursor goes until the release.
bool CTrackBar::onMouseMove(int x, int, unsigned) {
    if (!m_visible || !m_dragging) return false;
    m_value = m_min + (static_cast<float>(x) - m_x - m_knobWidth * 0.5f) * (m_max - m_min) / m_length;
    if (m_value > m_max) m_value = m_max;
    else if (m_value < m_min) m_value = m_min;
    return true;
}

bool CTrackBar::onLButtonUp(int, int, unsigned) {
    if (m_visible && m_dragging && m_owner != nullptr) m_owner->onCommand(this);
    m_dragging = false;
    return false;
}

bool CTrackBar::onFocusedKey(int virtualKey) {
    if (!m_visible) return false;
    float value = m_value;
    switch (virtualKey) {
    case VirtualKey::kLeft: value -= m_keyStep; break;
    case VirtualKey::kRight: value += m_keyStep; break;
    case VirtualKey::kHome: value = m_min; break;
    case VirtualKey::kEnd: value = m_max; break;
    default: return false;
    }
    if (value > m_max) value = m_max;
    else if (value < m_min) value = m_min;
    // At an end the key is still the slider's: the focus does not jump away.
    if (value != m_value) {
        m_value = value;
        if (m_owner != nullptr) m_owner->onCommand(this);
    }
    return true;
}

void CTrackBar::draw() {
    if (!m_visible || m_texture == nullptr) return;
    drawWholeTexture(m_texture, knobX(), m_y, m_z, m_knobWidth, m_knobHeight);
}
