#include "game/hint_popup.h"

#include "game/game_resources.h"
#include "graphics/canvas.h"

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
    CCanvas& c = canvas();
    c.setDepthTest(false);
    c.setBlend(CanvasBlend::Alpha);
    c.setTexturing(true);
    c.setColor(1.0f, 1.0f, 1.0f, m_alpha);
    if (hint->image) {
        c.bindTexture(*hint->image);
        c.drawTextureAt(*hint->image, hint->x, hint->y, 0.0f);
    }
    if (m_index == 0) {
        const float xs[2] = {kDemoLeftX, kDemoRightX};
        for (int i = 0; i < 2; ++i) {
            CSequenceSprite* demo = m_resources->demonstration(i);
            if (!demo) continue;
            c.drawSprite(*demo, xs[i], kDemoY, 0.0f);
            // A sprite that blends switches blending off after itself.
            c.setBlend(CanvasBlend::Alpha);
        }
    }
    c.setColor(1.0f, 1.0f, 1.0f, 1.0f);
}
