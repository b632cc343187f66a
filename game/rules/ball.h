// One ball of the board: its colour, where it is, how it looks (size, scale,
// opacity) and what it is doing (appearing, exploding, rolling along its
// waypoints). A ball reaches sounds and particles only through the field host.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/core/vec4.h"
#include "game/rules/board_visual.h"

class FieldHost;

class CBall {
public:
    enum State { Idle = 0, Appearing = 2, Exploding = 3, Moving = 4, Dead = 5 };

    static constexpr int kJoker = 13;
    static constexpr int kColorStrike = 14;
    static constexpr int kBlast = 15;
    static constexpr float kDefaultSizePx = 32.0f;
    static constexpr float kMaxSizePx = 50.0f;
    static constexpr float kMoveSpeedPxPerMs = 1.65f / 6.0f;  // 0.275
    static constexpr int kExplosionParticles = 25;

    // A special colour matches every colour in a line.
    static bool isSpecial(int color) { return color == kJoker || color == kColorStrike || color == kBlast; }
    // Sets of colours kept as masks have one bit per colour below
    // kMaskColors. A level may ask for more colours than that; those get no
    // bit, and each user of a mask says what that means for it.
    static constexpr int kMaskColors = 32;
    static uint32_t colorBit(int color) { return color >= 0 && color < kMaskColors ? 1u << color : 0u; }

    // Takes one random number for the sprite's animation speed.
    CBall(int color, int skin, const Vec4& position, float size = kDefaultSizePx);

    // Grows in after a random wait (callers usually overwrite the wait).
    void appear();
    void explode(bool withParticles, FieldHost& host);
    void startMoving();
    void update(float dtMs, FieldHost& host);
    // A resting, fully settled ball of at most the largest size: update()
    // would change nothing, so a board may skip it.
    bool settled() const { return m_state == Idle && m_scale <= 1.0f && m_size <= kMaxSizePx; }

    // The 25 sparks of an exploding ball.
    static void spawnExplosionParticles(const Vec4& position, FieldHost& host);
    // The velocity of one particle of a burst: a random direction in the
    // board's plane at about 4 units per update.
    static Vec4 burstVelocity();
    // The random numbers count calls of burstVelocity() draw, without the
    // velocities.
    static void skipBurstVelocity(int count = 1);

    int state() const { return m_state; }
    int color() const { return m_color; }
    int skin() const { return m_skin; }
    const Vec4& position() const { return m_position; }
    void setPosition(const Vec4& position) { m_position = position; }
    float size() const { return m_size; }
    void setSize(float size) { m_size = size; }
    float scale() const { return m_scale; }
    float alpha() const { return m_alpha; }
    float alphaStep() const { return m_alphaStep; }
    float timer() const { return m_timer; }
    void setTimer(float timerMs) { m_timer = timerMs; }
    int animationFps() const { return m_animationFps; }

    int spawnKind() const { return m_spawnKind; }
    void setSpawnKind(int kind) { m_spawnKind = kind; }
    bool particlesDone() const { return m_particlesDone; }
    bool moved() const { return m_moved; }
    void setMoved(bool moved) { m_moved = moved; }
    bool marked() const { return m_marked; }
    void setMarked(bool marked) { m_marked = marked; }
    bool selected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; }

    // How many updates of dtMs a moving ball at `from` takes to reach the
    // waypoint `to`, as update() would roll it; -1 if it never would (no
    // time passes) or not within kMaxRollUpdates.
    static int updatesToRoll(const Vec4& from, const Vec4& to, float dtMs);
    static constexpr int kMaxRollUpdates = 100000;
    // Where one update of dtMs rolls a moving ball at `from` toward `to`.
    static Vec4 rolledOnce(const Vec4& from, const Vec4& to, float dtMs);
    // Where the updates that pass every waypoint leave a moving ball: on the
    // last one, none left, still Moving (the next update lets it rest).
    void rollToEnd();

    // How many of the next updates of dtMs (at most limit) leave the ball in
    // its state: a wait counting down, a growth or a fade not yet done, a
    // resting ball shrinking back to size. 0 for a ball on the move, a dead
    // one, or when no time passes.
    int quietUpdates(float dtMs, int limit) const;
    // That many updates, at most quietUpdates(), at once: the same timer,
    // scale, opacity and size as update() called as often. Only for the null
    // host, which hears no sound and sees no spark, so the order in which
    // balls run them does not matter.
    void runQuietUpdates(float dtMs, int updates, FieldHost& host);

    // Positions still to roll through, nearest first.
    const std::vector<Vec4>& waypoints() const { return m_waypoints; }
    void addWaypoint(const Vec4& point) { m_waypoints.push_back(point); }
    void reserveWaypoints(size_t count) { m_waypoints.reserve(count); }

    // A ball that is Appearing and still waiting is not drawn.
    bool isWaitingToAppear() const { return m_state == Appearing && m_timer > 0.0f; }

    BoardVisual* visual() const { return m_visual.get(); }
    void setVisual(std::unique_ptr<BoardVisual> visual) { m_visual = std::move(visual); }

private:
    void updateAppearing(float dtMs, FieldHost& host);
    void updateExploding(float dtMs, float k, FieldHost& host);
    void updateMoving(float k);
    // One update's roll from position toward target; true when it arrived
    // (position is then the target).
    static bool rollStep(Vec4& position, const Vec4& target, float k);

    int m_state = Idle;
    int m_color = 0;
    int m_skin = 0;
    Vec4 m_position;
    float m_size = kDefaultSizePx;
    float m_scale = 1.0f;
    float m_alpha = 1.0f;
    float m_alphaStep = 0.0f;
    float m_timer = 0.0f;
    int m_spawnKind = 0;
    bool m_particlesDone = false;
    bool m_soundDone = false;
    bool m_moved = false;
    bool m_marked = false;
    bool m_selected = false;
    int m_animationFps = 15;
    // A vector rather than a deque: an empty one allocates nothing, and most
    // balls never move. The few waypoints of a path are cheap to shift.
    std::vector<Vec4> m_waypoints;
    std::unique_ptr<BoardVisual> m_visual;
};
