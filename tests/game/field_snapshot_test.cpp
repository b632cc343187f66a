/*
 * Checks the board's own snapshot() and restore(), with no file in between. A snapshot lists ball
 * colours by position, cell states by cell and previews by pixel coordinates, and restore()
 * applies it to a board already built from the same level. The tests compare boards before and
 * after, then try missing previews, short or empty lists, and a snapshot taken while new balls are
 * spawning.
 */
#include <gtest/gtest.h>

#include "field_test_support.h"

namespace {

// A 9 by 9 board with a hole at the start of every row and a few locked cells.
LevelDescription holeyLevel() {
    // The map is one string with all rows end to end, so each row must add exactly its own length:
    // one blank, then length - 1 cells.
    std::string map;
    for (int row = 0; row < 9; ++row) {
        const int length = FieldGeometry(9, 9).rowLength(row);
        map += ' ';
        map += std::string(static_cast<size_t>(length - 1), row == 4 ? '4' : '0');
    }
    return makeLevel(9, 9, map, 5, 30, 10, 5);
}

TEST(FieldSnapshot, WritesEveryPositionForBallsAndOnlyCellsForStates) {
    const auto field = makeField(holeyLevel(), nullptr);
    const FieldSnapshot saved = field->snapshot();
    // The nine holes account for the difference: 61 positions less 9 give 52 cells.
    EXPECT_EQ(saved.ballColors.size(), 61u);
    EXPECT_EQ(saved.cellStates.size(), 52u);
    EXPECT_EQ(saved.ballColors[0], -1);  // the hole at (0, 0)
    EXPECT_EQ(saved.previews.size(), 5u);  // 52 cells at 10 percent
    for (const FieldSnapshot::Preview& p : saved.previews) {
        // The column depends on y as well as x, because rows of different length start at
        // different x positions.
        EXPECT_TRUE(field->cellExists(field->rowOf(p.y), field->columnOf(p.x, p.y)));
    }
}

TEST(FieldSnapshot, ARestoredBoardMatchesTheSavedOne) {
    RecordingHost host;
    auto original = makeField(holeyLevel(), &host, 5);
    finishIntro(*original);
    original->setScore(4321);
    original->setCellState(0, 2, CCellBack::Clean);
    original->setCellState(1, 3, CCellBack::Worn);
    // Lets the level clock run, so that the comparison of times below is not merely zero against
    // zero.
    runUpdates(*original, 10);
    const FieldSnapshot saved = original->snapshot();

    // The seed differs from the original's, so the balls can only match if restore() replaced
    // those chosen at construction.
    auto restored = makeField(holeyLevel(), nullptr, 99);
    ASSERT_TRUE(restored->restore(saved));
    FieldSnapshot again = restored->snapshot();
    EXPECT_EQ(again.ballColors, saved.ballColors);
    EXPECT_EQ(again.cellStates, saved.cellStates);
    ASSERT_EQ(again.previews.size(), saved.previews.size());
    for (size_t i = 0; i < saved.previews.size(); ++i) {
        EXPECT_EQ(again.previews[i].x, saved.previews[i].x);
        EXPECT_EQ(again.previews[i].y, saved.previews[i].y);
        EXPECT_EQ(again.previews[i].color, saved.previews[i].color);
    }
    EXPECT_EQ(again.score, 4321);
    EXPECT_EQ(again.statTimeOnLevel, saved.statTimeOnLevel);
    EXPECT_GT(again.statTimeOnLevel, 0);
    EXPECT_EQ(again.statTimeBonus, 0);
    EXPECT_EQ(again.statChainBonus, 0);

    // The restored board fades in again like a new one.
    EXPECT_EQ(restored->state(), CField::Intro);
    for (const CellPos& cell : restored->cells()) {
        if (const CBall* ball = restored->ballAt(cell)) {
            EXPECT_EQ(ball->state(), CBall::Appearing);
            // Each ball waits exactly as long as the cell beneath it, so the two appear together.
            EXPECT_FLOAT_EQ(ball->timer(), restored->cellBackAt(cell.row, cell.col)->delay());
        }
    }
    finishIntro(*restored);
    EXPECT_EQ(restored->state(), CField::Play);
}

TEST(FieldSnapshot, RestoreWithoutPreviewsChoosesFreshOnes) {
    auto field = makeField(holeyLevel(), nullptr);
    FieldSnapshot saved = field->snapshot();
    // Only the previews are removed; the ball and cell lists stay filled, as restore() needs both.
    saved.previews.clear();
    auto restored = makeField(holeyLevel(), nullptr, 3);
    ASSERT_TRUE(restored->restore(saved));
    EXPECT_EQ(restored->previews().size(), 5u);
}

TEST(FieldSnapshot, ShortOrOddListsReadAsNoBallAndClean) {
    auto field = makeField(holeyLevel(), nullptr);
    FieldSnapshot saved;
    // Entries go by position, starting with the hole at (0, 0). So 2 lands at (0, 1), 99 at (0, 2)
    // becomes no ball, and the positions past the end of the list stay empty.
    saved.ballColors = {-1, 2, 99};  // a colour no ball art has
    // Entries go by cell, so the first belongs to (0, 1), not to the hole. Hence 4 locks (0, 1)
    // and 7 turns into clean at (0, 2).
    saved.cellStates = {4, 7};       // 7 is not a cell state
    ASSERT_TRUE(field->restore(saved));
    EXPECT_EQ(field->ballAt(0, 1)->color(), 2);
    EXPECT_EQ(field->ballAt(0, 2), nullptr);
    EXPECT_EQ(ballCount(*field), 1);
    EXPECT_EQ(field->cellBackAt(0, 1)->state(), CCellBack::Locked);
    EXPECT_EQ(field->cellBackAt(0, 2)->state(), CCellBack::Clean);
    // 52 cells less the locked one: the invalid entry and the 50 cells without an entry all count
    // as clean.
    EXPECT_EQ(countCellsInState(*field, CCellBack::Clean), 51);
}

TEST(FieldSnapshot, EmptyListsRefuseTheRestoreAndKeepTheBoard) {
    auto field = makeField(holeyLevel(), nullptr, 8);
    const FieldSnapshot before = field->snapshot();
    FieldSnapshot saved = before;
    saved.cellStates.clear();
    EXPECT_FALSE(field->restore(saved));
    EXPECT_EQ(field->snapshot().ballColors, before.ballColors);
    // Starts again from the full snapshot, so that this time only the ball list is empty.
    saved = before;
    saved.ballColors.clear();
    EXPECT_FALSE(field->restore(saved));
}

TEST(FieldSnapshot, DuringSpawningTheNewBallsAreBothBallsAndPreviews) {
    auto field = makePlayBoard(nullptr, 10);
    field->placeNewBalls();
    ASSERT_EQ(field->state(), CField::Spawning);
    const FieldSnapshot saved = field->snapshot();
    // 61 cells at 10 percent give 6.1, cut down to 6. The previews are still listed although their
    // balls are already on the board.
    ASSERT_EQ(saved.previews.size(), 6u);
    for (const FieldSnapshot::Preview& p : saved.previews) {
        const CBall* ball = field->ballAt(field->rowOf(p.y), field->columnOf(p.x, p.y));
        ASSERT_NE(ball, nullptr);
        EXPECT_EQ(ball->color(), p.color);
    }
    // After a restore they are balls and previews over the same cells; the
    // next placing sends those previews to free cells.
    auto restored = makeField(makeLevel(9, 9, uniformMap(9, 9, '0'), 5, 0, 10), nullptr);
    ASSERT_TRUE(restored->restore(saved));
    finishIntro(*restored);
    restored->placeNewBalls();
    // One ball from makePlayBoard, six that were spawning when saved, and six placed now. A
    // preview that stayed on its occupied cell would make the total smaller.
    EXPECT_EQ(ballCount(*restored), 1 + 6 + 6);
}

}  // namespace
