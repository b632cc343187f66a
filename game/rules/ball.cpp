/*
 * Carries one ball through its states: update() runs the step that belongs to the current state,
 * and the step itself moves the ball on, from Appearing or Moving to Idle and from Exploding to
 * Dead. Real movement and the forecasts updatesToRoll() and rolledOnce() share rollStep(), so
 * their rounding agrees. quietUpdates() repeats the sums of the waiting, growing and fading steps
 * on copies, and runQuietUpdates() then runs that many steps in one call; a change to a step must
 * be made in the forecast too.
 */
#include "game/rules/ball.h"

#include <cmath>

#include "game/rules/board_sounds.h"
#include "game/rules/field_host.h"
#include "app/core/random.h"

namespace {
constexpr float kAppearStartScale = 0.5f;
constexpr float kAppearScalePerUpdate = 0.06f;
constexpr float kAppearFullScale = 1.5f;
constexpr float kSettleScalePerUpdate = 0.03f;
constexpr float kExplodeAlphaStep = -0.03f;
constexpr float kMoveStepPerUpdateUnit = 1.65f;
constexpr float kSixth = 0.1666667f;
}  // namespace

CBall::CBall(int color, int skin, const Vec4& position, float size)
    : m_color(color), m_skin(skin), m_position(position), m_size(size) {
    m_animationFps = 15 + Random::below(30);
}

void CBall::appear() {
    m_state = Appearing;
    m_alpha = 1.0f;
    m_alphaStep = 0.0f;
    m_scale = kAppearStartScale;
    m_soundDone = false;
    m_timer = static_cast<float>(Random::below(3000));
}

// withParticles only decides when the sparks fly: now, or from updateExploding() once the timer
// has run out. The timer is left as it is, so a wait set with setTimer() still delays the fade.
void CBall::explode(bool withParticles, FieldHost& host) {
    m_state = Exploding;
    m_alpha = 1.0f;
    m_alphaStep = kExplodeAlphaStep;
    m_particlesDone = withParticles;
    if (withParticles) {
        spawnExplosionParticles(m_position, host);
    }
}

void CBall::startMoving() {
    m_state = Moving;
    m_moved = true;
}

Vec4 CBall::burstVelocity() {
    // One draw after the other: the order of the draws is part of the game.
    const float dx = static_cast<float>(Random::below(100) - 50);
    const float dy = static_cast<float>(Random::below(100) - 50);
    const Vec4 direction = planeDirection(dx, dy);
    // A draw of 30 gives a speed of 4.0, a draw of 0 gives 1.0.
    const float speed = 4.0f + 0.1f * static_cast<float>(Random::below(60) - 30);
    return Vec4{direction.x * speed, direction.y * speed, 0.0f, 0.0f};
}

void CBall::skipBurstVelocity(int count) {
    // burstVelocity() draws three numbers.
    Random::skip(3u * static_cast<unsigned int>(count));
}

void CBall::spawnExplosionParticles(const Vec4& position, FieldHost& host) {
    // Nobody sees the sparks, but their 25 * 3 = 75 random numbers must still be used up, or every
    // later draw would differ from a game with a real host.
    if (host.isNull()) {
        skipBurstVelocity(kExplosionParticles);
        return;
    }
    for (int i = 0; i < kExplosionParticles; ++i) host.spawnParticle(0.0f, position, burstVelocity());
}

void CBall::update(float dtMs, FieldHost& host) {
    // Time in units of six milliseconds: 30 ms gives k = 5, a roll of 1.65 * 5 = 8.25 pixels and a
    // fade of 0.03 * 5 = 0.15.
    const float k = dtMs * kSixth;
    if (m_size > kMaxSizePx) {
        m_size = kMaxSizePx;
    }
    switch (m_state) {
        case Appearing:
            updateAppearing(dtMs, host);
            break;
        case Exploding:
            updateExploding(dtMs, k, host);
            break;
        case Moving:
            updateMoving(k);
            break;
        default:
            break;
    }
    // This also runs in the update that ended the growth: 17 steps take the scale from 0.5 to
    // 1.52, and the ball, now Idle, drops to 1.49 at once.
    if (m_state == Idle && m_scale > 1.0f) {
        m_scale -= kSettleScalePerUpdate;
        if (m_scale < 1.0f) {
            m_scale = 1.0f;
        }
    }
}

int CBall::quietUpdates(float dtMs, int limit) const {
    // Written as a negated comparison so that a NaN is turned away as well.
    if (!(dtMs > 0.0f)) return 0;
    // The same sums as update() makes, on copies, up to the update that
    // would change the state.
    int updates = 0;
    switch (m_state) {
        case Idle:
            return limit;
        case Appearing: {
            float timer = m_timer;
            float scale = m_scale;
            // The update that uses up the wait does not grow the ball yet, just as in
            // updateAppearing(), so waiting and growing are counted in separate loops.
            while (updates < limit && timer > 0.0f) {
                timer -= dtMs;
                ++updates;
            }
            while (updates < limit) {
                scale += kAppearScalePerUpdate;
                // The update that reaches full scale ends the state and is not counted. From 0.5
                // without a wait, 16 updates are quiet (scale 1.46) and the 17th is not.
                if (scale >= kAppearFullScale) break;
                ++updates;
            }
            return updates;
        }
        case Exploding: {
            const float fade = dtMs * kSixth * m_alphaStep;
            // A fade that never reaches nothing would have it wait forever.
            if (!(fade < 0.0f)) return 0;
            float timer = m_timer;
            float alpha = m_alpha;
            while (updates < limit) {
                timer -= dtMs;
                // Unlike the growth, the fade starts in the very update in which the timer runs
                // out.
                if (!(timer > 0.0f)) {
                    alpha += fade;
                    if (alpha <= 0.0f) break;
                }
                ++updates;
            }
            return updates;
        }
        default:
            return 0;
    }
}

void CBall::runQuietUpdates(float dtMs, int updates, FieldHost& host) {
    if (updates <= 0) return;
    if (m_size > kMaxSizePx) m_size = kMaxSizePx;
    const float k = dtMs * kSixth;
    switch (m_state) {
        case Appearing:
            // None of these updates ends the state, so the settling that update() does for an Idle
            // ball cannot be due here.
            for (int u = 0; u < updates; ++u) updateAppearing(dtMs, host);
            break;
        case Exploding:
            for (int u = 0; u < updates; ++u) updateExploding(dtMs, k, host);
            break;
        case Idle:
            // Once the scale is back at 1 the remaining updates would change nothing, so the loop
            // may stop early.
            for (int u = 0; u < updates && m_scale > 1.0f; ++u) {
                m_scale -= kSettleScalePerUpdate;
                if (m_scale < 1.0f) m_scale = 1.0f;
            }
            break;
        default:
            break;
    }
}

void CBall::updateAppearing(float dtMs, FieldHost& host) {
    if (m_timer > 0.0f) {
        m_timer -= dtMs;
        return;
    }
    if (!m_soundDone) {
        host.playSound(kSoundAppear);
        m_soundDone = true;
    }
    // Growth is per update, not per millisecond: it follows the frame rate.
    m_scale += kAppearScalePerUpdate;
    if (m_scale >= kAppearFullScale) {
        m_state = Idle;
    }
}

void CBall::updateExploding(float dtMs, float k, FieldHost& host) {
    m_timer -= dtMs;
    if (m_timer > 0.0f) {
        return;
    }
    // The flag keeps the burst to one, although this point is reached again in each update of the
    // fade.
    if (!m_particlesDone) {
        spawnExplosionParticles(m_position, host);
        m_particlesDone = true;
    }
    m_alpha += k * m_alphaStep;
    if (m_alpha <= 0.0f) {
        m_alpha = 0.0f;
        m_alphaStep = 0.0f;
        m_state = Dead;
    }
}

void CBall::updateMoving(float k) {
    // Reaching the last waypoint leaves the ball Moving; only the update after that finds the list
    // empty and lets it rest.
    if (m_waypoints.empty()) {
        m_state = Idle;
        return;
    }
    if (rollStep(m_position, m_waypoints.front(), k)) m_waypoints.erase(m_waypoints.begin());
}

bool CBall::rollStep(Vec4& position, const Vec4& target, float k) {
    float vx = target.x - position.x;
    float vy = target.y - position.y;
    float vz = target.z - position.z;
    const float distanceSq = vx * vx + vy * vy + vz * vz;
    const float length = std::sqrt(distanceSq);
    // A ball already on its target has no direction, and dividing by its length would give NaN.
    // The step then stays zero, and 0 >= 0 below counts as arrived.
    if (length > 0.0f) {
        vx /= length;
        vy /= length;
        vz /= length;
    }
    const float scale = kMoveStepPerUpdateUnit * k;
    vx *= scale;
    vy *= scale;
    vz *= scale;
    // The rest of a step that overshoots a waypoint is not carried over.
    if (vx * vx + vy * vy + vz * vz >= distanceSq) {
        position = target;
        return true;
    }
    position.x += vx;
    position.y += vy;
    position.z += vz;
    return false;
}

int CBall::updatesToRoll(const Vec4& from, const Vec4& to, float dtMs) {
    const float k = dtMs * kSixth;
    if (!(k > 0.0f)) return -1;  // it would never get there
    // Rolled step by step: each step's rounding decides when it arrives.
    Vec4 at = from;
    // At 30 ms a step is 8.25 pixels, so a waypoint 40 pixels away takes 5 updates: four steps
    // cover 33 pixels and the fifth would overshoot.
    for (int updates = 1; updates <= kMaxRollUpdates; ++updates) {
        if (rollStep(at, to, k)) return updates;
    }
    return -1;
}

Vec4 CBall::rolledOnce(const Vec4& from, const Vec4& to, float dtMs) {
    Vec4 at = from;
    rollStep(at, to, dtMs * kSixth);
    return at;
}

void CBall::rollToEnd() {
    if (m_size > kMaxSizePx) m_size = kMaxSizePx;
    if (m_waypoints.empty()) return;
    m_position = m_waypoints.back();
    m_waypoints.clear();
}
