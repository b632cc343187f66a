#include <gtest/gtest.h>

#include <cmath>

#include "field_test_support.h"
#include "game/rules/board_sounds.h"
#include "app/core/random.h"

namespace {

constexpr int kRed = 0;
constexpr int kBlue = 1;

float distanceBetween(const Vec4& a, const Vec4& b) { return std::hypot(a.x - b.x, a.y - b.y); }

void runEffectsOut(CField& field) {
    for (int i = 0; i < 1000 && field.effectsRunning(); ++i) field.update(16.0f);
}

TEST(BoardEffects, AnExplosionSpawns25ParticlesAtTheBall) {
    RecordingHost host;
    CBall ball(kRed, 0, Vec4{100.0f, 200.0f, 0.0f, 1.0f});
    ball.explode(true, host);
    ASSERT_EQ(host.particles.size(), 25u);
    for (const RecordingHost::Particle& p : host.particles) {
        EXPECT_FLOAT_EQ(p.size, 0.0f);  // the particle sprite's own size
        EXPECT_FLOAT_EQ(p.position.x, 100.0f);
        EXPECT_FLOAT_EQ(p.velocity.z, 0.0f);
        const float speed = std::hypot(p.velocity.x, p.velocity.y);
        EXPECT_GE(speed, 0.0f);
        EXPECT_LE(speed, 7.0f);
    }
    // Without particles they come once the ball's delay has run out.
    RecordingHost later;
    CBall delayed(kRed, 0, Vec4{});
    delayed.explode(false, later);
    delayed.setTimer(20.0f);
    delayed.update(16.0f, later);
    EXPECT_TRUE(later.particles.empty());
    delayed.update(16.0f, later);
    EXPECT_EQ(later.particles.size(), 25u);
}

TEST(BoardEffects, ABlastRingHas72SparksOnItsCircle) {
    auto field = makePlayBoard(nullptr);
    const Vec4 centre{200.0f, 300.0f, 0.0f, 1.0f};
    CBlastRing ring(centre, *field, 150.0f);
    ASSERT_EQ(ring.sparks().size(), 72u);
    EXPECT_NEAR(ring.sparks()[0].target.x, 350.0f, 0.001f);
    EXPECT_NEAR(ring.sparks()[18].target.y, 450.0f, 0.01f);  // a quarter turn on
    for (const CBlastRing::Spark& spark : ring.sparks()) {
        EXPECT_NEAR(distanceBetween(spark.target, centre), 150.0f, 0.01f);
        EXPECT_FLOAT_EQ(spark.current.x, 200.0f);
        EXPECT_FLOAT_EQ(spark.target.w, 1.0f);
    }
}

TEST(BoardEffects, ABlastBallInALineCleansAndStrikesAroundIt) {
    RecordingHost host;
    // 13 rows of width 13: the middle row runs from x 40 to 520.
    auto field = makeField(makeLevel(13, 13, uniformMap(13, 13, '0')), &host);
    field->putBall(0, 0, kBlue);  // 245 px from the blast: untouched
    finishIntro(*field);
    field->putBall(6, 12, kBlue);  // 240 px away: untouched
    field->putBall(6, 8, kBlue);   // 80 px away: struck
    field->putBall(3, 3, kBlue);   // 123 px away: struck
    field->putBall(6, 4, kRed);
    field->putBall(6, 5, kRed);
    field->putBall(6, 6, CBall::kBlast);
    const Vec4 centre = field->cellCentre(6, 6);
    host.clear();
    field->update(16.0f);
    ASSERT_EQ(field->effects().size(), 1u);
    EXPECT_EQ(field->shaker().pendingOffsets(), 16u);
    runEffectsOut(*field);
    settle(*field);

    EXPECT_EQ(host.soundCount(kSoundBowl), 1);
    EXPECT_NE(field->ballAt(0, 0), nullptr);
    EXPECT_NE(field->ballAt(6, 12), nullptr);
    EXPECT_EQ(field->ballAt(6, 8), nullptr);
    EXPECT_EQ(field->ballAt(3, 3), nullptr);
    int cleanCells = 0;
    int cellsWithin140 = 0;
    for (const CellPos& cell : field->cells()) {
        const int state = field->cellBackAt(cell.row, cell.col)->state();
        const float d = distanceBetween(field->cellCentre(cell.row, cell.col), centre);
        if (d < 140.0f) {
            EXPECT_EQ(state, CCellBack::Clean) << cell.row << "," << cell.col;
            ++cellsWithin140;
        }
        // The sparks stop short of 150 px; no cell whose area lies beyond is touched.
        if (d > 180.0f) {
            EXPECT_EQ(state, CCellBack::Dirty) << cell.row << "," << cell.col;
        }
        cleanCells += state == CCellBack::Clean ? 1 : 0;
    }
    EXPECT_GE(cleanCells, cellsWithin140);
    // 300 for every cell the ring cleaned, 100 for every resting ball struck.
    EXPECT_EQ(host.textCount("300"), cleanCells);
    EXPECT_EQ(host.textCount("100"), 2);
    EXPECT_EQ(field->score(), 36 + 300 * cleanCells + 100 * 2);
}

// Measuring mode reads a ring's strikes from its worked-out course instead of
// stepping the sparks; a watched update after unwatched ones steps them up to
// date. Every schedule must strike, score and draw random numbers exactly as
// the watched ring does, update by update, including a ball that comes to
// rest under a spark that struck its cell before.
TEST(BoardEffects, ARingRunUnwatchedStrikesAsTheWatchedOne) {
    struct Moment {
        FieldSnapshot board;
        std::vector<int> ballStates;
        unsigned int random;
        std::vector<CBlastRing::Spark> sparks;  // after watched updates only
        bool running;
    };
    // w: update(), u: updateRules(); the last letter repeats.
    auto play = [](const std::string& schedule) {
        auto field = makeField(makeLevel(13, 13, uniformMap(13, 13, '0')), nullptr);
        finishIntro(*field);
        field->setCellState(5, 7, CCellBack::Locked);
        field->setCellState(6, 3, CCellBack::Worn);
        field->putBall(6, 8, kBlue);
        field->putBall(5, 7, kBlue);
        field->putBall(4, 4, kBlue);
        field->putBall(6, 4, kRed);
        field->putBall(6, 5, kRed);
        field->putBall(6, 6, CBall::kBlast);
        // Grows in and comes to rest under a spark while the ring runs.
        CBall* late = field->putBall(7, 6, kBlue);
        late->appear();
        late->setTimer(100.0f);
        Random::seed(7);
        std::vector<Moment> moments;
        for (size_t i = 0; i < 200; ++i) {
            const char how = schedule[std::min(i, schedule.size() - 1)];
            if (how == 'w') {
                field->update(16.0f);
            } else {
                field->updateRules(16.0f);
            }
            Moment moment{field->snapshot(), {}, Random::state(), {}, field->effectsRunning()};
            for (const CellPos& cell : field->cells()) {
                const CBall* ball = field->ballAt(cell);
                moment.ballStates.push_back(ball ? ball->state() : -1);
            }
            if (how == 'w' && field->effectsRunning()) {
                moment.sparks = dynamic_cast<const CBlastRing&>(*field->effects()[0]).sparks();
            }
            moments.push_back(moment);
        }
        return moments;
    };
    const std::vector<Moment> watched = play("w");
    ASSERT_TRUE(watched[1].running);
    ASSERT_FALSE(watched.back().running);
    ASSERT_EQ(watched.back().ballStates, play("w").back().ballStates);
    for (const std::string schedule : {"u", "uuuuuuuuuuuuuuuuuuuuw", "wwwwwwwwwwu", "uw"}) {
        const std::vector<Moment> other = play(schedule);
        for (size_t i = 0; i < watched.size(); ++i) {
            const std::string where = schedule + " update " + std::to_string(i);
            ASSERT_EQ(other[i].ballStates, watched[i].ballStates) << where;
            ASSERT_EQ(other[i].board.cellStates, watched[i].board.cellStates) << where;
            ASSERT_EQ(other[i].board.score, watched[i].board.score) << where;
            ASSERT_EQ(other[i].random, watched[i].random) << where;
            ASSERT_EQ(other[i].running, watched[i].running) << where;
            if (other[i].sparks.empty()) continue;
            ASSERT_EQ(other[i].sparks.size(), watched[i].sparks.size()) << where;
            for (size_t k = 0; k < other[i].sparks.size(); ++k) {
                EXPECT_EQ(other[i].sparks[k].current.x, watched[i].sparks[k].current.x) << where;
                EXPECT_EQ(other[i].sparks[k].current.y, watched[i].sparks[k].current.y) << where;
            }
        }
    }
}

// A board with no host skips the particles' and texts' arithmetic but must
// draw the same random numbers: a line with a blast ball over dirty, worn and
// locked cells, played with a recording host and with none.
TEST(BoardEffects, ABoardWithoutHostDrawsTheSameRandomNumbers) {
    auto play = [](FieldHost* host) {
        auto field = makeField(makeLevel(13, 13, uniformMap(13, 13, '0')), host);
        finishIntro(*field);
        field->setCellState(5, 7, CCellBack::Locked);
        field->setCellState(6, 3, CCellBack::Worn);
        field->putBall(5, 7, kBlue);
        field->putBall(6, 8, kBlue);
        field->putBall(6, 4, kRed);
        field->putBall(6, 5, kRed);
        field->putBall(6, 6, CBall::kBlast);
        field->putBall(6, 7, kRed);
        Random::seed(11);
        std::vector<std::pair<unsigned int, int>> moments;
        for (int i = 0; i < 150; ++i) {
            field->update(16.0f);
            moments.emplace_back(Random::state(), field->score());
        }
        return moments;
    };
    RecordingHost host;
    const auto shown = play(&host);
    EXPECT_GT(host.textCount("300"), 0);
    EXPECT_GT(host.particles.size(), 25u);
    EXPECT_EQ(play(nullptr), shown);
}

TEST(BoardEffects, AColourStrikeHitsEveryRestingBallOfTheLinesColour) {
    RecordingHost host;
    auto field = makePlayBoard(&host);
    field->putBall(0, 0, kRed);
    field->putBall(8, 0, kRed);
    field->putBall(2, 2, kBlue);
    // A line of three, so no new special ball appears where a spark lands.
    field->putBall(4, 1, kRed);
    field->putBall(4, 2, kRed);
    field->putBall(4, 3, CBall::kColorStrike);
    host.clear();
    field->update(16.0f);
    ASSERT_EQ(field->effects().size(), 1u);
    const auto* strike = dynamic_cast<const CColorStrike*>(field->effects()[0].get());
    ASSERT_NE(strike, nullptr);
    EXPECT_EQ(strike->color(), kRed);
    // One spark for every red ball, the two of the line included.
    EXPECT_EQ(strike->sparks().size(), 4u);
    // While the strike runs nothing can be picked.
    EXPECT_EQ(field->pickUp(2, 2), -1);
    runEffectsOut(*field);
    settle(*field);
    EXPECT_EQ(field->ballAt(0, 0), nullptr);
    EXPECT_EQ(field->ballAt(8, 0), nullptr);
    EXPECT_NE(field->ballAt(2, 2), nullptr);
    EXPECT_EQ(host.textCount("100"), 2);
    EXPECT_EQ(field->score(), 10 + 12 + 14 + 200);
    EXPECT_EQ(host.soundCount(kSoundBowl), 1);
    EXPECT_EQ(host.soundCount(kSoundBreak), 3);
    EXPECT_EQ(field->pickUp(2, 2), kBlue);
}

TEST(BoardEffects, TwoSpecialBallsInOneLineStartTwoEffectsAndShakeOnce) {
    auto field = makePlayBoard(nullptr);
    field->putBall(4, 0, kRed);
    field->putBall(4, 1, kRed);
    field->putBall(4, 2, CBall::kColorStrike);
    field->putBall(4, 3, CBall::kBlast);
    field->update(16.0f);
    EXPECT_EQ(field->effects().size(), 2u);
    EXPECT_EQ(field->shaker().pendingOffsets(), 16u);
}

TEST(BoardEffects, TheLevelWaitsForTheRingToFinish) {
    // Seven cells, all within reach of a ring from the middle: the ring cleans
    // them at once but the level only ends when its last spark is gone.
    auto field = makeField(makeLevel(3, 3, uniformMap(3, 3, '0')), nullptr);
    field->putBall(0, 0, kBlue);
    finishIntro(*field);
    field->putBall(1, 0, kRed);
    field->putBall(1, 1, kRed);
    field->putBall(1, 2, CBall::kBlast);
    field->update(16.0f);
    ASSERT_TRUE(field->effectsRunning());
    runUpdates(*field, 40);
    EXPECT_EQ(countCellsInState(*field, CCellBack::Clean), 7);
    EXPECT_TRUE(field->effectsRunning());
    EXPECT_FALSE(field->levelOver());
    runEffectsOut(*field);
    EXPECT_TRUE(field->levelOver());
    EXPECT_TRUE(field->levelCompleted());
}

TEST(BoardEffects, TheShakerAlternatesOffsetsAndHoldsEachForThreeUpdates) {
    CShaker shaker;
    shaker.add(16);
    ASSERT_EQ(shaker.pendingOffsets(), 16u);
    std::vector<Vec4> seen;
    for (int i = 0; i < 16; ++i) {
        seen.push_back(shaker.offset());
        // Hold for three updates (the first only until the next update).
        const int holds = i == 0 ? 1 : 3;
        for (int u = 0; u < holds; ++u) {
            EXPECT_EQ(shaker.pendingOffsets(), static_cast<size_t>(16 - i));
            shaker.update();
        }
    }
    EXPECT_FALSE(shaker.isShaking());
    EXPECT_FLOAT_EQ(shaker.offset().x, 0.0f);
    for (size_t i = 0; i < seen.size(); i += 2) {
        EXPECT_GE(seen[i].x, -2.0f);
        EXPECT_LE(seen[i].x, 1.0f);
        EXPECT_FLOAT_EQ(seen[i + 1].x, -seen[i].x);
        EXPECT_FLOAT_EQ(seen[i + 1].y, -seen[i].y);
    }
    // A queue already long enough takes no more.
    shaker.add(16);
    shaker.add(8);
    EXPECT_EQ(shaker.pendingOffsets(), 16u);
}

}  // namespace
