#include <gtest/gtest.h>

#include "field_test_support.h"

namespace {

constexpr int kRed = 0;
constexpr int kBlue = 1;

TEST(FieldEnd, CleaningTheLastCellCompletesTheLevelWithTimeAndChainBonuses) {
    RecordingHost host;
    // One row of five: four worn cells and a clean one with the anchor ball.
    auto field = makeField(makeLevel(1, 5, "11112"), &host);
    field->putBall(0, 4, kBlue);
    finishIntro(*field);
    runUpdates(*field, 60);
    field->setScore(1000);
    for (int col = 0; col < 4; ++col) field->putBall(0, col, kRed);
    int updates = 0;
    while (!field->levelOver() && updates < 200) {
        field->update(16.0f);
        ++updates;
    }
    ASSERT_TRUE(field->levelOver());
    EXPECT_TRUE(field->levelCompleted());
    EXPECT_EQ(field->state(), CField::Over);
    // A board with every cell clean ends completed though balls remain on it
    // (the anchor and the colour-strike ball the line of four left).
    EXPECT_EQ(ballCount(*field), 2);
    EXPECT_EQ(field->score(), 1000 + 10 + 12 + 14 + 16);
    const int timeMs = 16 * (60 + updates);
    EXPECT_EQ(field->statTimeOnLevel(), timeMs);
    // The time bonus uses the running score of the whole game.
    EXPECT_NEAR(field->statTimeBonus(), static_cast<int>(1052.0 / timeMs * 20000.0), 1);
    EXPECT_EQ(field->statChains(), 1);
    EXPECT_EQ(field->statChainBonus(), 1250);
    EXPECT_EQ(field->statScoreOnLevel(), 52);

    // The panel fades in while the board waits for the click; time stops.
    runUpdates(*field, 10);
    EXPECT_EQ(field->state(), CField::Over);
    EXPECT_NEAR(field->panelAlpha(), 0.4f, 0.001f);
    EXPECT_EQ(field->statTimeOnLevel(), timeMs);

    // The click clears the board from left to right, then play resumes with
    // the level over: the signal to build the next board.
    field->onClick(400, 300);
    EXPECT_TRUE(field->clearStarted());
    EXPECT_FLOAT_EQ(field->cellBackAt(0, 0)->alphaStep(), -0.05f);
    runUpdates(*field, 5);
    EXPECT_LT(field->panelAlpha(), 0.4f);
    int clearing = 0;
    while (field->state() == CField::Over && clearing < 500) {
        field->update(16.0f);
        ++clearing;
    }
    EXPECT_EQ(field->state(), CField::Play);
    EXPECT_TRUE(field->levelOver());
    EXPECT_EQ(ballCount(*field), 0);
    // Explosions without particles spawn theirs once their delay has run out.
    EXPECT_GE(host.particles.size(), static_cast<size_t>(4 * 25 + 2 * 25));
}

// The counter the player watches: every cell not yet clean, locked ones too,
// holes never; it reads 0 exactly when the level is won.
TEST(FieldEnd, CellsLeftToCleanCountsDownToTheWin) {
    const struct {
        const char* map;
        int left;
    } cases[] = {{"22222", 0}, {"01234", 3}, {"0 1 4", 3}, {"11112", 4}};
    for (const auto& c : cases) {
        auto field = makeField(makeLevel(1, 5, c.map), nullptr);
        EXPECT_EQ(field->cellsLeftToClean(), c.left) << c.map;
    }

    RecordingHost host;
    auto field = makeField(makeLevel(1, 5, "11112"), &host);
    field->putBall(0, 4, kBlue);
    finishIntro(*field);
    for (int col = 0; col < 4; ++col) field->putBall(0, col, kRed);
    for (int updates = 0; !field->levelOver() && updates < 200; ++updates) field->update(16.0f);
    ASSERT_TRUE(field->levelCompleted());
    EXPECT_EQ(field->cellsLeftToClean(), 0);
}

TEST(FieldEnd, ALevelCompletedWithNoBallLeftLeavesOverAtTheNextUpdate) {
    // Three worn cells and three reds on them: the line cleans the board
    // before the fade-in ends, so the level ends in the first update of play.
    auto field = makeField(makeLevel(1, 3, "111"), nullptr);
    for (int col = 0; col < 3; ++col) field->putBall(0, col, kRed);
    while (field->state() == CField::Intro) field->update(16.0f);
    EXPECT_EQ(field->state(), CField::Over);
    EXPECT_TRUE(field->levelCompleted());
    EXPECT_EQ(field->statTimeOnLevel(), 0);
    EXPECT_EQ(field->statTimeBonus(), 0);
    field->update(16.0f);
    EXPECT_EQ(field->state(), CField::Play);
    EXPECT_TRUE(field->levelOver());
    EXPECT_FALSE(field->clearStarted());
}

TEST(FieldEnd, AFullBoardOfRestingBallsEndsTheLevelNotCompleted) {
    auto field = makeField(makeLevel(1, 3, "000"), nullptr);
    field->putBall(0, 0, kRed);
    field->putBall(0, 1, kBlue);
    finishIntro(*field);
    EXPECT_FALSE(field->levelOver());
    // The last cell fills with a ball that is still growing in.
    CBall* last = field->putBall(0, 2, kRed);
    last->appear();
    last->setTimer(50.0f);
    field->update(16.0f);
    EXPECT_FALSE(field->levelOver());
    settle(*field);
    EXPECT_TRUE(field->levelOver());
    EXPECT_FALSE(field->levelCompleted());
    EXPECT_EQ(field->state(), CField::Over);
    EXPECT_EQ(field->statTimeBonus(), 0);
    EXPECT_EQ(field->statChainBonus(), 0);
}

TEST(FieldEnd, ClearingTheBoardOfFreeBallsAwardsTheEmptyBoardBonus) {
    RecordingHost host;
    std::string map = uniformMap(9, 9, '0');
    map[0] = '4';  // (0, 0) locked, with a ball that does not count
    auto field = makeField(makeLevel(9, 9, map, 5, 0, 10), &host);
    field->putBall(8, 4, 4);
    finishIntro(*field);
    // The anchor (colour 4) and two more make the only free balls' line.
    field->putBall(8, 2, 4);
    field->putBall(8, 3, 4);
    host.clear();
    int updates = 0;
    while (field->state() != CField::Spawning && updates < 100) {
        field->update(16.0f);
        ++updates;
    }
    ASSERT_EQ(field->state(), CField::Spawning);
    EXPECT_EQ(field->score(), 36 + 25000);
    ASSERT_EQ(host.textCount("25000"), 1);
    const RecordingHost::Text& bonus = host.texts.back();
    EXPECT_EQ(bonus.text, "25000");
    EXPECT_FLOAT_EQ(bonus.size, 42.0f);
    EXPECT_FLOAT_EQ(bonus.position.x, 400.0f);
    EXPECT_FLOAT_EQ(bonus.position.y, 300.0f);
    // The previews came in as new balls.
    EXPECT_EQ(ballCount(*field), 1 + 6);
    EXPECT_NE(field->ballAt(0, 0), nullptr);
}

}  // namespace
