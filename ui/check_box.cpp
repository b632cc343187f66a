/*
 * Keeps a check box's on/off value and its hover look together in one state number, which also
 * picks the texture band. Mouse moves switch between the plain and hover form of the same value,
 * and a press or key switches the value, then plays the click and tells the owner.
 */
#include "ui/check_box.h"

#include "graphics/canvas.h"
#include "graphics/texture.h"
#include "ui/click_sound.h"

namespace {
constexpr float kDefaultX = 200.0f;
constexpr float kDefaultY = 40.0f;
}  // namespace

CCheckBox::CCheckBox(CWidget* owner, CTexture* texture) : m_owner(owner), m_texture(texture) {
    m_x = kDefaultX;
    m_y = kDefaultY;
    if (texture != nullptr) {
        m_width = static_cast<float>(texture->width());
        m_height = static_cast<float>(texture->height()) * 0.25f;
    }
}

bool CCheckBox::contains(int x, int y) const { return hitsRectangle(m_x, m_y, m_width, m_height, x, y); }

bool CCheckBox::onMouseMove(int x, int y, unsigned) {
    if (contains(x, y)) {
        if (m_state == kUnchecked) m_state = kUncheckedHover;
        else if (m_state == kChecked) m_state = kCheckedHover;
        return true;
    }
    if (m_state == kUncheckedHover) m_state = kUnchecked;
    else if (m_state == kCheckedHover) m_state = kChecked;
    return false;
}

// The hover states stand for "the cursor is over the box", so the press needs
// no hit test of its own.
bool CCheckBox::onLButtonDown(int, int, unsigned) {
    // The else matters: with two separate tests, kUncheckedHover would become kCheckedHover and at
    // once turn back.
    if (m_state == kUncheckedHover) m_state = kCheckedHover;
    else if (m_state == kCheckedHover) m_state = kUncheckedHover;
    else return false;
    playClickSound();
    // The owner is told after the change, so isChecked() already gives it the new value.
    if (m_owner != nullptr) m_owner->onCommand(this);
    return true;
}

bool CCheckBox::activateByKey() {
    switch (m_state) {
    case kUnchecked: m_state = kChecked; break;
    case kUncheckedHover: m_state = kCheckedHover; break;
    case kChecked: m_state = kUnchecked; break;
    // Only kCheckedHover is left here among the named states.
    default: m_state = kUncheckedHover; break;
    }
    playClickSound();
    if (m_owner != nullptr) m_owner->onCommand(this);
    return true;
}

void CCheckBox::draw() {
    if (m_texture == nullptr) return;
    canvas().setColor(1.0f, 1.0f, 1.0f, 1.0f);
    drawStateBand(m_texture, m_x, m_y, m_z, m_width, m_height, m_state, kBands);
}
