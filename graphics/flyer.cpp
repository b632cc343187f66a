/*
 * Moves and draws one dragon that alternates between flying and hovering. The sign of the
 * remaining flight time is the whole state: update() calls fly() while it is positive and hover()
 * otherwise. hover() ends a rest by refilling both timers, so flight resumes on the next update.
 * Drawing only reads the position and heading the updates left.
 */
#include "graphics/flyer.h"

#include <cmath>

#include "app/application.h"
#include "app/config.h"
#include "app/core/random.h"
#include "graphics/canvas.h"

namespace {

constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;
constexpr float kShadowScale = 1.1f;
constexpr float kShadowAlpha = 0.3f;
constexpr float kHoveringShadowFactor = 0.25f;

// random 0..k
float randomUpTo(int k) { return static_cast<float>(DecorRandom::below(k + 1)); }

// Far from every dragon: without a window there is no pointer to flee from.
constexpr CPoint kNoPointer{-100000, -100000};

}  // namespace

// The first flight lasts 3000 to 9999 ms, the first rest at most 1000 to 1999 ms.
CFlyer::CFlyer(std::unique_ptr<CSprite> sprite, float x, float y, float z, float w, float speed, float turn)
    : m_sprite(std::move(sprite)),
      m_x(x),
      m_y(y),
      m_z(z),
      m_w(w),
      m_speed(speed),
      m_turn(turn),
      m_flightTimeMs(3000.0f + randomUpTo(6999)),
      m_restTimeMs(1000.0f + randomUpTo(999)) {}

CPoint CFlyer::pointerPosition() {
    CApplication* app = CApplication::get();
    if (app == nullptr || app->window() == nullptr) return kNoPointer;
    app->input().refresh();
    return app->input().cursorPosition();
}

void CFlyer::update(float elapsedMs) { update(elapsedMs, pointerPosition()); }

void CFlyer::update(float elapsedMs, CPoint cursor) {
    const float steps = elapsedMs * (1.0f / kStepUnitMs);
    if (isFlying()) fly(elapsedMs, steps);
    else hover(elapsedMs, steps, cursor);
}

// One correction is enough while a single turn stays within 360 degrees: 350 plus 20 gives 370,
// kept as 10.
void CFlyer::turnBy(float degrees) {
    m_heading += degrees;
    if (m_heading > 360.0f) m_heading -= 360.0f;
    else if (m_heading < -360.0f) m_heading += 360.0f;
}

void CFlyer::fly(float elapsedMs, float steps) {
    m_flightTimeMs -= elapsedMs;
    if (m_sprite) m_sprite->setFps(kFlyingFps);
    turnBy(steps * m_turn);
    const float radians = m_heading * kDegreesToRadians;
    m_x += steps * m_speed * std::sin(radians);
    // Screen y grows downwards, hence the minus: at heading 0 and speed 2, 12 ms make 2 steps and
    // m_y falls by 4.
    m_y -= steps * m_speed * std::cos(radians);
    if (m_sprite) m_sprite->update(elapsedMs);
}

// The dragon turns slowly on the spot; its position does not change.
void CFlyer::hover(float elapsedMs, float steps, CPoint cursor) {
    const float dx = static_cast<float>(cursor.x) - m_x;
    const float dy = static_cast<float>(cursor.y) - m_y;
    // The cursor counts as lying at depth 0, so a dragon with m_z beyond 32 either way never takes
    // off because of it.
    const float dz = -m_z;
    turnBy(m_turn * 0.5f * steps);
    if (m_sprite) m_sprite->setFps(kHoveringFps);
    m_restTimeMs -= elapsedMs;
    const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (m_restTimeMs < 0.0f || distance <= kTakeOffDistance) {
        m_flightTimeMs = 2500.0f + randomUpTo(4999);
        m_restTimeMs = 2500.0f + randomUpTo(4999);
    }
    if (m_sprite) m_sprite->update(elapsedMs);
}

void CFlyer::drawAt(float x, float y, float scale, bool shadow) const {
    CCanvas& c = canvas();
    c.pushTransform();
    c.translate(x, y, m_z);
    c.rotate(m_heading);
    if (shadow) {
        c.scale(scale, scale, 1.0f);
        c.setColor(0.0f, 0.0f, 0.0f, kShadowAlpha);
    }
    c.drawSprite(*m_sprite, 0.0f, 0.0f, 0.0f);
    // The body drawn next sets no colour of its own, so without this it would keep the shadow's
    // faint black.
    if (shadow) c.setColor(1.0f, 1.0f, 1.0f, 1.0f);
    c.popTransform();
}

// The shadow falls further from the dragon the further it is from the top
// left, and close under it while it hovers near the ground.
void CFlyer::draw() const {
    if (!config().m_show_dragons || !m_sprite) return;
    // The offset is zero at x 400 and changes sign there: x 800 gives 20, x 0 gives -20, and
    // hovering cuts these to 5 and -5.
    float offsetX = m_x * 0.05f - 20.0f;
    float offsetY = m_y * 0.05f - 15.0f;
    if (!isFlying()) {
        offsetX *= kHoveringShadowFactor;
        offsetY *= kHoveringShadowFactor;
    }
    drawAt(m_x + offsetX, m_y + offsetY, kShadowScale, true);
    drawAt(m_x, m_y, 1.0f, false);
}
