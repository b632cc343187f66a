// Effects that run on the board over several updates: the blast ring that
// sweeps outward destroying resting balls and cleaning cells, the colour
// strike that flies to every ball of one colour, and the board shake. The ring
// and the strike draw nothing themselves: they spawn particles every update.
#pragma once

#include <cstddef>
#include <deque>
#include <vector>

#include "app/core/vec4.h"
#include "game/rules/field_geometry.h"

class CField;

// An element of the board's effect list; the board deletes it once update
// answers that it has finished.
class CBoardEffect {
public:
    virtual bool update(float dtMs) = 0;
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

    struct Spark {
        Vec4 current;
        Vec4 target;
    };
    const std::vector<Spark>& sparks() const { return m_sparks; }

private:
    void strikeUnder(const Vec4& point);

    Vec4 m_centre;
    CField& m_field;
    bool m_soundPlayed = false;
    std::vector<Spark> m_sparks;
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
