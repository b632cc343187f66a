// Effects that run on the board over several updates: the blast ring that
// sweeps outward destroying resting balls and cleaning cells, the colour
// strike that flies to every ball of one colour, and the board shake. The ring
// and the strike draw nothing themselves: they spawn particles every update.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

#include "app/core/vec4.h"
#include "game/rules/field_geometry.h"

class CField;

// An element of the board's effect list; the board deletes it once update
// answers that it has finished.
class CBoardEffect {
public:
    virtual bool update(float dtMs) = 0;
    // The same rules for a board nobody watches: no particles, and nothing
    // kept that only the drawing reads.
    virtual bool updateUnwatched(float dtMs) { return update(dtMs); }
    virtual ~CBoardEffect() = default;
};

class CBlastRing : public CBoardEffect {
public:
    static constexpr int kSparks = 72;
    static constexpr float kSparkStepPx = 1.75f;  // per update, not scaled by time
    static constexpr float kStreakRadiusPx = 45.0f;
    static constexpr float kBlastBallRadiusPx = 150.0f;

    CBlastRing(const Vec4& centre, CField& field, float radius);
    bool update(float dtMs) override;
    // Strikes the same cells in the same order as update(), read from the
    // ring's course instead of stepping every spark. The sparks are stepped
    // up to date only if a watched update follows.
    bool updateUnwatched(float dtMs) override;

    struct Spark {
        Vec4 current;
        Vec4 target;
    };
    const std::vector<Spark>& sparks() const { return m_sparks; }

    // Where each spark of a ring strikes, update by update: a pure function
    // of the centre, the radius and the board's middle row, so it is worked
    // out once and kept (CField::ringCourse()). Spark s strikes runs[first[s]].cell in its first updates,
    // up to (not including) runs[first[s]].until, then the next run's cell,
    // and is gone from update runs[first[s + 1] - 1].until on.
    struct Course {
        struct Run {
            int until;
            CellPos cell;
        };
        std::vector<Run> runs;
        std::vector<size_t> first;  // per spark, and one past the last
        // The updates in which some spark strikes.
        int length = 0;
        // Per update, in spark order, the sparks striking a cell they did not
        // strike in the update before: entries[entriesFrom[u]] up to
        // entries[entriesFrom[u + 1]].
        struct Entry {
            size_t spark;
            CellPos cell;
        };
        std::vector<Entry> entries;
        std::vector<size_t> entriesFrom;
    };
    static Course courseOf(const Vec4& centre, float radius, const FieldGeometry& geometry);

private:
    static std::vector<Spark> sparksOf(const Vec4& centre, float radius);
    void strikeCell(CellPos cell);
    // Applies the updates run unwatched to the sparks.
    void catchUp();

    Vec4 m_centre;
    CField& m_field;
    float m_radius;
    bool m_soundPlayed = false;
    std::vector<Spark> m_sparks;
    int m_updates = 0;        // updates run, watched or not
    int m_sparksBehind = 0;   // unwatched updates not yet applied to m_sparks
    std::shared_ptr<const Course> m_course;
    std::vector<size_t> m_cursor;  // per spark, its current run in the course
    // The last unwatched update, and the board's restingChanges() then.
    int m_lastUnwatched = -2;
    int m_restsSeen = 0;
};

class CColorStrike : public CBoardEffect {
public:
    static constexpr float kSparkStepPx = 2.75f;  // per update, not scaled by time

    CColorStrike(int color, const Vec4& origin, CField& field);
    bool update(float dtMs) override;

    struct Spark {
        Vec4 current;
        Vec4 target;
        CellPos cell;
    };
    const std::vector<Spark>& sparks() const { return m_sparks; }
    int color() const { return m_color; }

private:
    int m_color;
    Vec4 m_origin;
    CField& m_field;
    bool m_soundPlayed = false;
    std::vector<Spark> m_sparks;
};

// A short shake of the board: a queue of small offsets, each in front for
// three updates, alternating with its own negation.
class CShaker {
public:
    static constexpr int kLineShakeOffsets = 16;
    static constexpr int kStreakShakeOffsets = 8;

    void add(int count);
    void update();
    bool isShaking() const { return !m_offsets.empty(); }
    // The drawing translation for this frame; zero when still.
    Vec4 offset() const;
    size_t pendingOffsets() const { return m_offsets.size(); }

private:
    std::deque<Vec4> m_offsets;
    int m_countdown = 0;
};
