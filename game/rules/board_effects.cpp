/*
 * Runs the board's special effects: a ring of sparks that strikes the cells it flies over, sparks
 * that fly to the balls of one colour and strike on arrival, and a queue of shake offsets. The
 * ring can be advanced in two ways, by really moving its sparks or by following a precomputed
 * course of cells. Both ways must strike the same cells in the same order, and both count the same
 * updates, so that calls may switch between them. Strikes go through the field, which holds the
 * balls, the points and the host for sounds and particles.
 */
#include "game/rules/board_effects.h"

#include <algorithm>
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

// Moves a spark one step towards its target; false once the spark is within
// a step of its target.
bool moveSpark(Vec4& current, const Vec4& target, float stepPx) {
    float dx = 0.0f, dy = 0.0f, dz = 0.0f;
    const float length = distance3(current, target, dx, dy, dz);
    // This also catches a spark that is already on its target, where advance() would divide by a
    // length of zero.
    if (stepPx >= length) return false;
    advance(current, dx, dy, dz, length, stepPx);
    return true;
}

// moveSpark(), leaving a glowing particle behind.
bool stepSpark(CField& field, Vec4& current, const Vec4& target, float stepPx) {
    if (!moveSpark(current, target, stepPx)) return false;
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

CBlastRing::CBlastRing(const Vec4& centre, CField& field, float radius)
    : m_centre(centre), m_field(field), m_radius(radius), m_sparks(sparksOf(centre, radius)) {}

std::vector<CBlastRing::Spark> CBlastRing::sparksOf(const Vec4& centre, float radius) {
    std::vector<Spark> sparks;
    const float angle = kRingStepDegrees * kPi / 180.0f;
    // Each direction is the previous one turned by 5 degrees, starting along x. With a radius of
    // 100 the first target lies at (100, 0) from the centre and the second at about (99.6, 8.7).
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    float vx = 1.0f;
    float vy = 0.0f;
    for (int i = 0; i < kSparks; ++i) {
        // Brought back to length 1 on every turn, so rounding errors do not build up in the
        // radius.
        const float length = std::sqrt(vx * vx + vy * vy);
        vx /= length;
        vy /= length;
        Spark spark;
        spark.current = centre;
        spark.target = Vec4{centre.x + radius * vx, centre.y + radius * vy, centre.z, centre.w};
        sparks.push_back(spark);
        // Both new components need the old vx and vy, hence the temporaries.
        const float rx = vx * c - vy * s;
        const float ry = vx * s + vy * c;
        vx = rx;
        vy = ry;
    }
    return sparks;
}

bool CBlastRing::update(float /*dtMs*/) {
    playEffectSoundOnce(m_field, m_soundPlayed);
    // Sparks left standing by updateUnwatched() must first be brought to where this update expects
    // them.
    catchUp();
    // Counted here too, so that a later updateUnwatched() picks up the course at the right update.
    ++m_updates;
    for (size_t i = 0; i < m_sparks.size();) {
        Spark& spark = m_sparks[i];
        if (!stepSpark(m_field, spark.current, spark.target, kSparkStepPx)) {
            // The next spark slides into place i, so i must not advance.
            m_sparks.erase(m_sparks.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        strikeCell(m_field.geometry().cellAt(spark.current.x, spark.current.y));
        ++i;
    }
    return m_sparks.empty();
}

CBlastRing::Course CBlastRing::courseOf(const Vec4& centre, float radius, const FieldGeometry& geometry) {
    // The ring's own sparks, stepped exactly as update() steps them.
    Course course;
    for (Spark& spark : sparksOf(centre, radius)) {
        // The runs of spark s are those from first[s] up to, but not including, first[s + 1]; the
        // entry added after the loop closes the range of the last spark.
        course.first.push_back(course.runs.size());
        for (int u = 0; moveSpark(spark.current, spark.target, kSparkStepPx); ++u) {
            const CellPos cell = geometry.cellAt(spark.current.x, spark.current.y);
            // The first condition keeps a new spark from lengthening the last run of the spark
            // before it.
            if (course.runs.size() > course.first.back() && course.runs.back().cell == cell) {
                // The end is exclusive. A spark over cell A in updates 0 to 2 and over B in 3 and
                // 4 gives the runs {3, A} and {5, B}; they start at 0 and 3, and the course is 5
                // long.
                course.runs.back().until = u + 1;
            } else {
                course.runs.push_back({u + 1, cell});
            }
        }
    }
    course.first.push_back(course.runs.size());
    // Where each run starts, by update and then by spark.
    std::vector<std::pair<int, Course::Entry>> starts;
    for (size_t s = 0; s + 1 < course.first.size(); ++s) {
        int from = 0;
        for (size_t k = course.first[s]; k < course.first[s + 1]; ++k) {
            starts.push_back({from, {s, course.runs[k].cell}});
            from = course.runs[k].until;
        }
        course.length = std::max(course.length, from);
    }
    // The sort must be stable: the starts were collected spark by spark, and cells entered in the
    // same update have to be struck in that order.
    std::stable_sort(starts.begin(), starts.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // One element more than there are updates, so that the entries of the last update also find
    // their end at index u + 1.
    course.entriesFrom.assign(static_cast<size_t>(course.length) + 1, 0);
    size_t at = 0;
    for (int u = 0; u <= course.length; ++u) {
        course.entriesFrom[static_cast<size_t>(u)] = at;
        while (at < starts.size() && starts[at].first == u) course.entries.push_back(starts[at++].second);
    }
    return course;
}

bool CBlastRing::updateUnwatched(float /*dtMs*/) {
    playEffectSoundOnce(m_field, m_soundPlayed);
    if (!m_course) {
        m_course = m_field.ringCourse(m_centre, m_radius);
        // One cursor per spark, at its first run. The closing element of first belongs to no spark
        // and is left out.
        m_cursor.assign(m_course->first.begin(), m_course->first.end() - 1);
    }
    const int u = m_updates++;
    // The sparks themselves stay where they are; catchUp() moves them by this count if the ring is
    // watched again.
    ++m_sparksBehind;
    // Update number length is the one in which update() would find its last sparks at their
    // targets and report the end.
    if (u >= m_course->length) return true;
    // A strike leaves its cell clean and no resting ball on it. So when no
    // ball came to rest (and no cell or ball was set from outside) since this
    // ring's last update, the one before this, a spark over the cell it
    // struck then does nothing, and only the sparks that entered a new cell
    // need to strike.
    const bool repeatsIdle = m_lastUnwatched == u - 1 && m_field.restingChanges() == m_restsSeen;
    m_lastUnwatched = u;
    // Read before this update's strikes, so a change they make to the count shows up in the next
    // comparison.
    m_restsSeen = m_field.restingChanges();
    if (repeatsIdle) {
        const size_t end = m_course->entriesFrom[static_cast<size_t>(u) + 1];
        for (size_t e = m_course->entriesFrom[static_cast<size_t>(u)]; e < end; ++e) {
            strikeCell(m_course->entries[e].cell);
        }
        return false;
    }
    // Sparks whose last run ended are gone; the rest strike in spark order.
    const size_t sparkCount = m_cursor.size();
    for (size_t s = 0; s < sparkCount; ++s) {
        // A reference, so the advance is kept. It may pass several runs at once, since neither
        // update() nor the short way above moves the cursors.
        size_t& at = m_cursor[s];
        const size_t end = m_course->first[s + 1];
        while (at < end && m_course->runs[at].until <= u) ++at;
        if (at < end) strikeCell(m_course->runs[at].cell);
    }
    return false;
}

void CBlastRing::catchUp() {
    // Only moves the sparks: their strikes were already made by updateUnwatched(), and repeating
    // them would strike cells out of turn.
    for (; m_sparksBehind > 0; --m_sparksBehind) {
        for (size_t i = 0; i < m_sparks.size();) {
            Spark& spark = m_sparks[i];
            if (!moveSpark(spark.current, spark.target, kSparkStepPx)) {
                m_sparks.erase(m_sparks.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            ++i;
        }
    }
}

void CBlastRing::strikeCell(CellPos cell) {
    if (!m_field.cellExists(cell.row, cell.col)) return;
    CBall* ball = m_field.ballAt(cell);
    // Only a resting ball is struck, so one that is already exploding earns no second award when
    // another spark passes over it.
    if (ball && ball->state() == CBall::Idle) {
        m_field.awardPoints(CField::kStrikePoints, ball->position(), false);
        m_field.explodeBall(*ball, cell);
        // Many sparks can strike at nearly the same time; a break sound still playing is not
        // started again.
        if (!m_field.host().isSoundPlaying(kSoundBreak)) m_field.host().playSound(kSoundBreak);
    }
    m_field.cleanCellDirectly(cell.row, cell.col);
}

// ---------------------------------------------------------------------------

CColorStrike::CColorStrike(int color, const Vec4& origin, CField& field)
    : m_color(color), m_origin(origin), m_field(field) {
    // The targets are fixed when the strike is created: balls that come later are not struck. The
    // state is not looked at until the spark arrives.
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
                m_field.explodeBall(*ball, spark.cell);
                m_field.host().playSound(kSoundBreak);
            }
            m_sparks.erase(m_sparks.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
    // Without a ball of the colour there are no sparks, and the effect ends on its first update,
    // after its sound.
    return m_sparks.empty();
}

// ---------------------------------------------------------------------------

void CShaker::add(int count) {
    Vec4 previous{};
    // count is the queue length to fill up to, not the number to add; a queue already that long
    // stays as it is.
    for (int added = 0; static_cast<int>(m_offsets.size()) < count; ++added) {
        Vec4 offset{};
        if (added % 2 == 0) {
            offset.x = static_cast<float>(Random::below(4) - 2);
            offset.y = static_cast<float>(Random::below(4) - 2);
        } else {
            // Every second offset undoes the one before, (1, -2) being followed by (-1, 2), so a
            // full pair does not push the board to one side.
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
    // From 2 the countdown goes 1, 0, -1, so each following offset is held for three updates.
    if (--m_countdown < 0) {
        m_offsets.pop_front();
        m_countdown = 2;
    }
}

Vec4 CShaker::offset() const {
    if (m_offsets.empty()) return Vec4{0.0f, 0.0f, 0.0f, 0.0f};
    return m_offsets.front();
}
