#include "game/hint_popup.h"

#include <GL/gl.h>

#include "game/game_resources.h"

namespace {
constexpr float kDemoLeftX = 275.0f;
constexpr float kDemoRightX = 525.0f;
constexpr float kDemoY = 300.0f;
}  // namespace

CHintPopup::CHintPopup(const CGameResources* resources, int index) : m_resources(resources), m_index(index) {}

bool CHintPopup::update(float elapsedMs) {
    if (m_index == 0 && m_resources) {
        for (int i = 0; i < 2; ++i) {
            if (CSequenceSprite* demo = m_resources->demonstration(i)) demo->update(elapsedMs);
        }
    }
    const float step = elapsedMs * (1.0f / kMsPerStep) * m_speed;
    if (m_alpha < 1.0f && m_speed > 0.0f) {
        m_alpha += step;
    } else if (m_alpha >= 0.0f && m_speed < 0.0f) {
        // Fading out includes a popup clicked away before it ever showed: at
        // alpha 0 it must still step below zero, or it would never finish and
        // the game behind it would stay paused for good.
        m_alpha += step;
    }
    return m_alpha < 0.0f;
}

// A click while fading in turns straight to fading out from where it is.
void CHintPopup::click() {
    if (m_speed > 0.0f) m_speed = -m_speed;
}

void CHintPopup::draw() const {
    const CHintRecord* hint = m_resources ? m_resources->hint(m_index) : nullptr;
    if (!hint) return;
    glDisable(GL_DEPTH_TEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glColor4f(1.0f, 1.0f, 1.0f, m_alpha);
    if (hint->image) {
        hint->image->bind();
        hint->image->drawAt(hint->x, hint->y, 0.0f);
    }
    if (m_index == 0) {
        const float xs[2] = {kDemoLeftX, kDemoRightX};
        for (int i = 0; i < 2; ++i) {
            CSequenceSprite* demo = m_resources->demonstration(i);
            if (!demo) continue;
            glPushMatrix();
            glTranslatef(xs[i], kDemoY, 0.0f);
            demo->draw();
            glPopMatrix();
            // A sprite that blends switches blending off after itself.
            glEnable(GL_BLEND);
        }
    }
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}
