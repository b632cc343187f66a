/*
 * Checks that taking back a move restores the board it started from. Both tests snapshot a settled
 * board, move a ball, take the move back, let the board settle again and compare the snapshots.
 * Undo has to be switched on before the move, is refused while the ball rolls, and reaches back
 * one move.
 */
#include <gtest/gtest.h>

#include "field_test_support.h"

namespace {

// Everything undo brings back; the level clock is left out on purpose.
void expectSameBoard(const FieldSnapshot& a, const FieldSnapshot& b) {
    EXPECT_EQ(a.ballColors, b.ballColors);
    EXPECT_EQ(a.cellStates, b.cellStates);
    ASSERT_EQ(a.previews.size(), b.previews.size());
    for (size_t i = 0; i < a.previews.size(); ++i) EXPECT_EQ(a.previews[i].color, b.previews[i].color) << i;
    EXPECT_EQ(a.score, b.score);
    EXPECT_EQ(a.statScoreOnLevel, b.statScoreOnLevel);
    EXPECT_EQ(a.statBallsExploded, b.statBallsExploded);
    EXPECT_EQ(a.statChains, b.statChains);
}

void move(CField& field, CellPos from, CellPos to) {
    // A negative answer means the ball was not picked up. A failed assertion leaves this helper
    // but not the calling test, which carries on.
    ASSERT_GE(field.pickUp(from.row, from.col), 0);
    ASSERT_TRUE(field.moveSelectedTo(to.row, to.col));
    settle(field);
}

TEST(FieldUndo, TakesBackAMoveWithItsNewBallsOnceAndOnlyWhenEnabled) {
    RecordingHost host;
    // With 10 percent new balls the move also adds balls, so undo has more to reverse than the
    // moved one.
    auto field = makePlayBoard(&host, 10);
    field->putBall(4, 0, 1);
    settle(*field);
    EXPECT_FALSE(field->canUndo()) << "no move yet";

    // Not enabled: a move leaves nothing to take back.
    move(*field, {4, 0}, {4, 2});
    EXPECT_FALSE(field->canUndo());
    EXPECT_FALSE(field->undoLastMove());

    field->setUndoEnabled(true);
    const FieldSnapshot before = field->snapshot();
    const int ballsBefore = ballCount(*field);
    move(*field, {4, 2}, {4, 6});
    ASSERT_GT(ballCount(*field), ballsBefore) << "the move should have brought new balls";
    ASSERT_TRUE(field->canUndo());
    EXPECT_TRUE(field->undoLastMove());
    settle(*field);
    expectSameBoard(field->snapshot(), before);
    EXPECT_NE(field->ballAt(4, 2), nullptr);
    EXPECT_EQ(field->ballAt(4, 6), nullptr);

    // A second undo in a row does nothing.
    EXPECT_FALSE(field->canUndo());
    EXPECT_FALSE(field->undoLastMove());
    expectSameBoard(field->snapshot(), before);
}

TEST(FieldUndo, BringsBackTheScoreAndStreakOfALineAndWaitsForTheBoardToRest) {
    RecordingHost host;
    auto field = makePlayBoard(&host);
    field->setUndoEnabled(true);
    // Colour 2 lies at (4, 0) and (4, 1); moving the third ball from (2, 2) to (4, 2) completes
    // three in a row.
    for (int col = 0; col < 2; ++col) field->putBall(4, col, 2);
    field->putBall(2, 2, 2);
    settle(*field);
    const FieldSnapshot before = field->snapshot();
    const int streakBefore = field->lineStreak();

    // The helper move() would settle the board, so the steps are written out to look at it
    // mid-roll.
    ASSERT_GE(field->pickUp(2, 2), 0);
    ASSERT_TRUE(field->moveSelectedTo(4, 2));
    EXPECT_FALSE(field->canUndo()) << "not while the ball rolls";
    EXPECT_FALSE(field->undoLastMove());
    settle(*field);
    ASSERT_GT(field->score(), before.score) << "the move should have made a line";
    ASSERT_NE(field->lineStreak(), streakBefore);

    EXPECT_TRUE(field->undoLastMove());
    settle(*field);
    expectSameBoard(field->snapshot(), before);
    EXPECT_EQ(field->lineStreak(), streakBefore);
}

}  // namespace
