#include <gtest/gtest.h>

#include "field_test_support.h"

namespace {

// A 9 by 9 board whose last positions are holes, leaving the given number of
// dirty cells.
std::string mapWithCells(int cells) {
    std::string map = uniformMap(9, 9, '0');
    for (size_t i = static_cast<size_t>(cells); i < map.size(); ++i) map[i] = ' ';
    return map;
}

// Three balls of one colour in a row on any axis, counting special balls as
// any colour, among the balls on the board.
bool boardHasLine(const CField& field) {
    const FieldGeometry& g = field.geometry();
    for (const CellPos& cell : field.cells()) {
        const CBall* ball = field.ballAt(cell);
        if (!ball) continue;
        for (const Axis& axis : kLineAxes) {
            int run = 1;
            for (CellPos at = g.step(cell, axis.opposite); field.ballAt(at) && field.ballAt(at)->color() == ball->color();
                 at = g.step(at, axis.opposite)) {
                ++run;
            }
            if (run >= 3) return true;
        }
    }
    return false;
}

struct FillCase {
    int cells;
    int fillPercent;
    int balls;
};

TEST(FieldSetup, FillPercentTruncatesWithTheSinglePrecisionFactor) {
    const FillCase cases[] = {{61, 30, 18}, {50, 20, 9}, {61, 0, 0}, {61, 100, 60}, {61, 1000, 61}};
    for (const FillCase& c : cases) {
        const auto field = makeField(makeLevel(9, 9, mapWithCells(c.cells), 5, c.fillPercent), nullptr);
        ASSERT_EQ(static_cast<int>(field->cells().size()), c.cells);
        EXPECT_EQ(ballCount(*field), c.balls) << c.cells << " cells at " << c.fillPercent << " percent";
    }
}

TEST(FieldSetup, NewBallsPercentTruncatesWithTheSinglePrecisionFactor) {
    // 13 rows of width 13 hold 127 positions; the last 27 are holes.
    std::string map = uniformMap(13, 13, '0');
    for (size_t i = 100; i < map.size(); ++i) map[i] = ' ';
    const auto field = makeField(makeLevel(13, 13, map, 5, 0, 5), nullptr);
    ASSERT_EQ(field->cells().size(), 100u);
    EXPECT_EQ(field->previews().size(), 4u);
}

TEST(FieldSetup, LockedCellsAllGetABallFirstEvenBeyondTheFillPercent) {
    // Six locked cells on a 61-cell board filled at 5 percent (3 balls).
    std::string map = uniformMap(9, 9, '0');
    const int locked[] = {3, 10, 20, 31, 45, 60};
    for (int k : locked) map[static_cast<size_t>(k)] = '4';
    const auto field = makeField(makeLevel(9, 9, map, 5, 5), nullptr);
    EXPECT_EQ(ballCount(*field), 6);
    EXPECT_EQ(countCellsInState(*field, CCellBack::Locked), 6);
    for (const CellPos& cell : field->cells()) {
        if (field->cellBackAt(cell.row, cell.col)->state() == CCellBack::Locked) {
            EXPECT_NE(field->ballAt(cell), nullptr) << cell.row << "," << cell.col;
        }
    }
}

TEST(FieldSetup, PlayModeAvoidsLinesAmongTheFirstBalls) {
    for (unsigned seed = 1; seed <= 30; ++seed) {
        const auto field = makeField(makeLevel(9, 9, uniformMap(9, 9, '0'), 5, 50), nullptr, seed);
        EXPECT_FALSE(boardHasLine(*field)) << "seed " << seed;
    }
}

TEST(FieldSetup, PreviewModeTakesTheFirstColourWhateverLineItMakes) {
    // Two colours on a full board cannot avoid lines in play mode either, but
    // preview mode does not even try; nothing is resolved before play.
    bool anyLine = false;
    for (unsigned seed = 1; seed <= 10; ++seed) {
        const auto field = makeField(makeLevel(9, 9, uniformMap(9, 9, '0'), 2, 90), nullptr, seed, false);
        anyLine = anyLine || boardHasLine(*field);
        EXPECT_EQ(field->state(), CField::Intro);
        EXPECT_EQ(field->score(), 0);
    }
    EXPECT_TRUE(anyLine);
}

TEST(FieldSetup, ABoardIsReproducibleFromItsSeed) {
    const LevelDescription level = makeLevel(9, 9, uniformMap(9, 9, '0'), 5, 30, 5, 10);
    const auto a = makeField(level, nullptr, 77);
    const auto b = makeField(level, nullptr, 77);
    const auto c = makeField(level, nullptr, 78);
    EXPECT_EQ(a->snapshot().ballColors, b->snapshot().ballColors);
    EXPECT_EQ(a->snapshot().previews.size(), b->snapshot().previews.size());
    EXPECT_NE(a->snapshot().ballColors, c->snapshot().ballColors);
}

TEST(FieldSetup, TheBoardSweepsInFromLeftToRight) {
    const auto field = makeField(makeLevel(9, 9, uniformMap(9, 9, '0'), 5, 30), nullptr);
    EXPECT_EQ(field->state(), CField::Intro);
    // The leftmost cell waits 4 ms, every pixel further right 4 ms more.
    EXPECT_FLOAT_EQ(field->cellBackAt(4, 0)->delay(), 4.0f);
    EXPECT_FLOAT_EQ(field->cellBackAt(0, 0)->delay(), (120.0f - 40.0f + 1.0f) * 4.0f);
    EXPECT_FLOAT_EQ(field->cellBackAt(4, 8)->delay(), (360.0f - 40.0f + 1.0f) * 4.0f);
    for (const CellPos& cell : field->cells()) {
        if (const CBall* ball = field->ballAt(cell)) {
            EXPECT_EQ(ball->state(), CBall::Appearing);
            EXPECT_FLOAT_EQ(ball->timer(), field->cellBackAt(cell.row, cell.col)->delay());
        }
    }
    // Play starts when the last delay has run out: 1284 ms at 16 ms a frame.
    runUpdates(*field, 80);
    EXPECT_EQ(field->state(), CField::Intro);
    field->update(16.0f);
    EXPECT_EQ(field->state(), CField::Play);
    // The previews start to fade in with the first update in play.
    EXPECT_FLOAT_EQ(field->newCellsAlpha(), 0.0f);
    field->update(16.0f);
    EXPECT_FLOAT_EQ(field->newCellsAlpha(), 0.08f);
}

TEST(FieldSetup, PlayModeRaisesTheHighestLevelReachedPreviewModeDoesNot) {
    RecordingHost host;
    FieldOptions options;
    options.host = &host;
    options.seed = 1;
    CField played(makeLevel(9, 9, uniformMap(9, 9, '0')), 12, options);
    options.playMode = false;
    CField previewed(makeLevel(9, 9, uniformMap(9, 9, '0')), 13, options);
    EXPECT_EQ(host.levelsRaised, std::vector<int>{12});
    EXPECT_EQ(played.levelNumber(), 12);
}

TEST(FieldSetup, AMapWithNothingToCleanEndsCompletedInItsFirstUpdateOfPlay) {
    const auto field = makeField(makeLevel(9, 9, uniformMap(9, 9, '2'), 5, 30), nullptr);
    while (field->state() == CField::Intro) {
        EXPECT_FALSE(field->levelOver());
        field->update(16.0f);
    }
    EXPECT_TRUE(field->levelOver());
    EXPECT_TRUE(field->levelCompleted());
    EXPECT_EQ(field->state(), CField::Over);
    // No time was counted: no time bonus rather than a division by zero.
    EXPECT_EQ(field->statTimeOnLevel(), 0);
    EXPECT_EQ(field->statTimeBonus(), 0);
}

}  // namespace
