#include "game/rules/board_effects.h"

#include <cmath>

#include "game/rules/board_sounds.h"
#include "game/rules/field.h"
#include "game/rules/field_host.h"
#include "app/core/random.h"

namespace {

constexpr float kSparkParticleSize = 16.0f;
constexpr float kRingStepDegrees = 5.0f;
constexpr float kPi = 3.14159265358979f;

float distance3(const Vec4& from, const Vec4& to, float& dx, float& dy, float& dz) {
    dx = to.x - from.x;
    dy = to.y - from.y;
    dz = to.z - from.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Moves current by step toward target along (dx, dy, dz) of the given length.
void advance(Vec4& current, float dx, float dy, float dz, float length, float step) {
    current.x += dx / length * step;
    current.y += dy / length * step;
    current.z += dz / length * step;
}

void spawnSpark(CField& field, const Vec4& at) {
    field.host().spawnParticle(kSparkParticleSize, at, Vec4{0.0f, 0.0f, 0.0f, 0.0f});
}

// Moves a spark one step towards its target, leaving a glowing particle
// behind; false once the spark is within a step of its target.
bool stepSpark(CField& field, Vec4& current, const Vec4& target, float stepPx) {
    float dx = 0.0f, dy = 0.0f, dz = 0.0f;
    const float length = distance3(current, target, dx, dy, dz);
    if (stepPx >= length) return false;
    advance(current, dx, dy, dz, length, stepPx);
    spawnSpark(field, current);
    return true;
}

// Both board effects announce themselves with one sound on their first update.
void playEffectSoundOnce(CField& field, bool& played) {
    if (played) return;
    field.host().playSound(kSoundBowl);
    played = true;
}

}  // namespace

// ---------------------------------------------------------------------------

CBlastRing::CBlastRing(const Vec4& centre, CField& field, float radius) : m_centre(centre), m_field(field) {
    const float angle = kRingStepDegrees * kPi / 180.0f;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    float vx = 1.0f;
    float vy = 0.0f;
    for (int i = 0; i < kSparks; ++i) {
        const float length = std::sqrt(vx * vx + vy * vy);
        vx /= length;
        vy /= length;
        Spark spark;
        spark.current = centre;
        spark.target = Vec4{centre.x + radius * vx, centre.y + radius * vy, centre.z, centre.w};
        m_sparks.push_back(spark);
        const float rx = vx * c - vy * s;
        const float ry = vx * s + vy * c;
        vx = rx;
        vy = ry;
    }
}

bool CBlastRing::update(float /*dtMs*/) {
    playEffectSoundOnce(m_field, m_soundPlayed);
    for (size_t i = 0; i < m_sparks.size();) {
        Spark& spark = m_sparks[i];
        if (!stepSpark(m_field, spark.current, spark.target, kSparkStepPx)) {
            m_sparks.erase(m_sparks.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        strikeUnder(spark.current);
        ++i;
    }
    return m_sparks.empty();
}

void CBlastRing::strikeUnder(const Vec4& point) {
    const CellPos cell = m_field.geometry().cellAt(point.x, point.y);
    if (!m_field.cellExists(cell.row, cell.col)) return;
    CBall* ball = m_field.ballAt(cell);
    if (ball && ball->state() == CBall::Idle) {
        m_field.awardPoints(CField::kStrikePoints, ball->position(), false);
        m_field.explodeBall(*ball);
        if (!m_field.host().isSoundPlaying(kSoundBreak)) m_field.host().playSound(kSoundBreak);
    }
    m_field.cleanCellDirectly(cell.row, cell.col);
}

// ---------------------------------------------------------------------------

CColorStrike::CColorStrike(int color, const Vec4& origin, CField& field)
    : m_color(color), m_origin(origin), m_field(field) {
    for (const CellPos& cell : field.cells()) {
        const CBall* ball = field.ballAt(cell);
        if (ball && ball->color() == color) {
            m_sparks.push_back({origin, ball->position(), cell});
        }
    }
}

bool CColorStrike::update(float /*dtMs*/) {
    playEffectSoundOnce(m_field, m_soundPlayed);
    for (size_t i = 0; i < m_sparks.size();) {
        Spark& spark = m_sparks[i];
        if (!stepSpark(m_field, spark.current, spark.target, kSparkStepPx)) {
            // A ball that is no longer resting (it exploded in the same line)
            // is not struck again.
            CBall* ball = m_field.ballAt(spark.cell);
            if (ball && ball->state() == CBall::Idle) {
                m_field.awardPoints(CField::kStrikePoints, ball->position(), false);
                m_field.explodeBall(*ball);
                m_field.host().playSound(kSoundBreak);
            }
            m_sparks.erase(m_sparks.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
    return m_sparks.empty();
}

// ---------------------------------------------------------------------------

void CShaker::add(int count) {
    Vec4 previous{};
    for (int added = 0; static_cast<int>(m_offsets.size()) < count; ++added) {
        Vec4 offset{};
        if (added % 2 == 0) {
            offset.x = static_cast<float>(Random::below(4) - 2);
            offset.y = static_cast<float>(Random::below(4) - 2);
        } else {
            offset.x = -previous.x;
            offset.y = -previous.y;
        }
        offset.z = 0.0f;
        offset.w = 0.0f;
        m_offsets.push_back(offset);
        previous = offset;
    }
}

void CShaker::update() {
    if (m_offsets.empty()) return;
    if (--m_countdown < 0) {
        m_offsets.pop_front();
        m_countdown = 2;
    }
}

Vec4 CShaker::offset() const {
    if (m_offsets.empty()) return Vec4{0.0f, 0.0f, 0.0f, 0.0f};
    return m_offsets.front();
}
