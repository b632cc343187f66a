// The decorative dragons' flight: straight and curved flying scaled by the
// elapsed time, hovering on the spot, taking off when rested or when the
// cursor comes close, and the window's rule that brings strays back in.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "app/config.h"
#include "app/core/random.h"
#include "graphics/flyer.h"
#include "graphics/sheet_sprite.h"
#include "ui/dragon_flock.h"

namespace {

// A cursor position well outside the 32-unit range that wakes a hovering dragon, so a test that
// passes it sees the timers and the flight alone.
constexpr CPoint kFarAway{-10000, -10000};

// A dragon at (400, 300) with heading 0. The constructor draws a random flight time, which is
// overwritten with 10 seconds, longer than the steps these tests take, so the dragon is flying
// until a test shortens it.
std::unique_ptr<CFlyer> flyer(float speed, float turn) {
    auto f = std::make_unique<CFlyer>(std::make_unique<CSheetSprite>(nullptr, ""), 400.0f, 300.0f, 0.0f, 1.0f,
                                      speed, turn);
    f->m_flightTimeMs = 10000.0f;
    return f;
}

TEST(FlyerTest, StartsWithRandomFlightAndRestTimes) {
    DecorRandom::seed(7);
    for (int i = 0; i < 50; ++i) {
        CFlyer fresh(nullptr, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f);
        EXPECT_GE(fresh.m_flightTimeMs, 3000.0f);
        EXPECT_LE(fresh.m_flightTimeMs, 9999.0f);
        EXPECT_GE(fresh.m_restTimeMs, 1000.0f);
        EXPECT_LE(fresh.m_restTimeMs, 1999.0f);
        EXPECT_FLOAT_EQ(fresh.m_heading, 0.0f);
    }
}

// Elapsed time is divided by 6 to give step units: 60 ms is 10 units, and at speed 2 that is a
// move of 20. Heading 0 points up the screen, where y shrinks, and 90 points right, so dx follows
// the sine and dy the negated cosine.
TEST(FlyerTest, FliesAlongItsHeadingBySpeedPerSixMilliseconds) {
    const struct {
        float heading;
        float dx, dy;
    } cases[] = {{0.0f, 0.0f, -20.0f}, {90.0f, 20.0f, 0.0f}, {180.0f, 0.0f, 20.0f}, {-90.0f, -20.0f, 0.0f}};
    for (const auto& c : cases) {
        auto f = flyer(2.0f, 0.0f);
        f->m_heading = c.heading;
        f->update(60.0f, kFarAway);   // 10 step units
        EXPECT_NEAR(f->m_x, 400.0f + c.dx, 1e-3f) << c.heading;
        EXPECT_NEAR(f->m_y, 300.0f + c.dy, 1e-3f) << c.heading;
        EXPECT_FLOAT_EQ(f->m_flightTimeMs, 9940.0f);
        EXPECT_NEAR(f->m_sprite->frameDuration(), 1000.0f / CFlyer::kFlyingFps, 1e-3f);
    }
}

TEST(FlyerTest, TurnsBeforeMovingAndWrapsTheHeading) {
    auto f = flyer(1.0f, 1.5f);
    // Had the move come before the turn, x would have stayed at exactly 400; with 3 degrees
    // already applied it ends near 400.105.
    f->update(12.0f, kFarAway);   // 2 step units: heading 3 degrees, then the move
    EXPECT_FLOAT_EQ(f->m_heading, 3.0f);
    EXPECT_NEAR(f->m_x, 400.0f + 2.0f * std::sin(3.0f * 3.14159265f / 180.0f), 1e-4f);

    // One step unit is 6 ms, so the turn is added once. The wrap happens beyond 360 in either
    // direction, not at it: 359 + 1 stays 360, while 360 + 1 becomes 1.
    const struct {
        float before, turn, after;
    } wraps[] = {{365.0f, 0.0f, 5.0f}, {359.0f, 1.0f, 360.0f}, {360.0f, 1.0f, 1.0f}, {-361.0f, 0.0f, -1.0f}};
    for (const auto& w : wraps) {
        auto g = flyer(1.0f, w.turn);
        g->m_heading = w.before;
        g->update(6.0f, kFarAway);
        EXPECT_FLOAT_EQ(g->m_heading, w.after) << w.before;
    }
}

TEST(FlyerTest, HoversOnTheSpotUntilRestedThenTakesOff) {
    DecorRandom::seed(3);
    auto f = flyer(2.0f, 1.0f);
    f->m_flightTimeMs = 30.0f;
    f->update(60.0f, kFarAway);
    EXPECT_FALSE(f->isFlying()) << "flight time ran out";
    // Taken after the update in which flight time ran out, since a dragon may still move in that
    // one; from here on the position must hold.
    const float x = f->m_x, y = f->m_y, heading = f->m_heading;

    // 60 ms leaves 40 of the 100 ms rest, so the dragon keeps hovering. The next 60 ms brings it
    // to -20, which starts a flight and draws both times anew.
    f->m_restTimeMs = 100.0f;
    f->update(60.0f, kFarAway);
    EXPECT_FLOAT_EQ(f->m_x, x);
    EXPECT_FLOAT_EQ(f->m_y, y);
    EXPECT_FLOAT_EQ(f->m_heading, heading + 5.0f) << "half the turn per step unit";
    EXPECT_FLOAT_EQ(f->m_restTimeMs, 40.0f);
    EXPECT_NEAR(f->m_sprite->frameDuration(), 1000.0f / CFlyer::kHoveringFps, 1e-3f);
    EXPECT_FALSE(f->isFlying());

    f->update(60.0f, kFarAway);
    EXPECT_TRUE(f->isFlying()) << "rest time below 0";
    EXPECT_GE(f->m_flightTimeMs, 2500.0f);
    EXPECT_LE(f->m_flightTimeMs, 7499.0f);
    EXPECT_GE(f->m_restTimeMs, 2500.0f);
    EXPECT_LE(f->m_restTimeMs, 7499.0f);
}

// The distance takes in z as well, with the cursor at z 0: (20, 24) away is about 31.2 and counts,
// exactly 32 counts, 33 in x or in z does not. The 5000 ms rest cannot run out in one 16 ms
// update, so a take-off here comes from the cursor.
TEST(FlyerTest, TheCursorWithin32UnitsMakesAHoveringDragonTakeOff) {
    const struct {
        CPoint cursor;
        float z;
        bool takesOff;
    } cases[] = {
        {{400, 300}, 0.0f, true},  {{432, 300}, 0.0f, true},  {{433, 300}, 0.0f, false},
        {{420, 324}, 0.0f, true},  {{400, 300}, 33.0f, false}, {{400, 268}, 0.0f, true},
    };
    for (const auto& c : cases) {
        auto f = flyer(1.0f, 0.0f);
        f->m_flightTimeMs = 0.0f;
        f->m_restTimeMs = 5000.0f;
        f->m_z = c.z;
        f->update(16.0f, c.cursor);
        EXPECT_EQ(f->isFlying(), c.takesOff) << c.cursor.x << "," << c.cursor.y << " z " << c.z;
    }
}

TEST(DragonFlockTest, TwelveDragonsStartBelowTheWindow) {
    DecorRandom::seed(11);
    CDragonFlock flock;
    flock.create(CDragonFlock::Style::Lively, nullptr);
    ASSERT_EQ(flock.flyers().size(), static_cast<size_t>(CDragonFlock::kDragonCount));
    for (const auto& f : flock.flyers()) {
        EXPECT_GE(f->m_x, 0.0f);
        EXPECT_LE(f->m_x, 799.0f);
        EXPECT_GE(f->m_y, 600.0f);
        EXPECT_LE(f->m_y, 699.0f);
        EXPECT_GE(f->m_speed, 1.0f);
        EXPECT_LE(f->m_speed, 1.99f + 1e-5f);
        EXPECT_GE(f->m_turn, -0.5f);
        EXPECT_LE(f->m_turn, 0.495f + 1e-5f);
        EXPECT_TRUE(f->m_sprite->blend());
        EXPECT_TRUE(f->m_sprite->m_upright);
    }
}

// The limits lie 50 units outside the left, right and top edges but 150 below the bottom, because
// dragons start and restart below the window, at y 600 to 699 or at 650. A dragon exactly on a
// limit is left alone.
TEST(DragonFlockTest, ADragonThatLeftTheWindowRestartsBelowIt) {
    const struct {
        float x, y;
        bool restarts;
    } cases[] = {
        {-51.0f, 300.0f, true}, {851.0f, 300.0f, true}, {400.0f, -51.0f, true}, {400.0f, 751.0f, true},
        {-50.0f, -50.0f, false}, {850.0f, 750.0f, false},
    };
    DecorRandom::seed(5);
    for (const auto& c : cases) {
        CDragonFlock flock;
        flock.create(CDragonFlock::Style::Calm, nullptr);
        CFlyer& f = *flock.flyers()[0];
        f.m_speed = 0.0f;   // stays where it is put
        f.m_flightTimeMs = 10000.0f;
        f.m_x = c.x;
        f.m_y = c.y;
        // A height other than 0, so the reset of z on a restart can be seen.
        f.m_z = 4.0f;
        flock.update(16.0f, kFarAway);
        if (c.restarts) {
            EXPECT_FLOAT_EQ(f.m_y, 650.0f) << c.x << "," << c.y;
            EXPECT_GE(f.m_x, 0.0f);
            EXPECT_LE(f.m_x, 799.0f);
            EXPECT_FLOAT_EQ(f.m_z, 0.0f);
        } else {
            EXPECT_FLOAT_EQ(f.m_x, c.x);
            EXPECT_FLOAT_EQ(f.m_y, c.y);
        }
    }
}

TEST(DragonFlockTest, DragonsKeepFlyingWhileTheyAreNotShown) {
    config().m_show_dragons = false;
    DecorRandom::seed(9);
    CDragonFlock flock;
    flock.create(CDragonFlock::Style::Lively, nullptr);
    const float y = flock.flyers()[0]->m_y;
    flock.update(60.0f, kFarAway);
    flock.draw();   // draws nothing, and needs no rendering context for it
    EXPECT_LT(flock.flyers()[0]->m_y, y) << "a fresh dragon heads up into the window";
    // The configuration is shared by the whole program, so the option is put back for the tests
    // that follow.
    config().m_show_dragons = true;
}

}  // namespace
