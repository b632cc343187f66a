/*
 * Drives a whole field through picking up a ball, sending it over free cells and waiting for it to
 * arrive, along with the path search and path preview behind those steps. A move is pickUp, then
 * moveSelectedTo, which gives the ball to its target cell at once and queues waypoints; repeated
 * update calls roll it until moveFinished answers true for one update. Picking is refused during
 * the intro, so boards are brought into play first. plainPath is a separate, simple search that
 * findPath is compared with.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <map>
#include <random>

#include "field_test_support.h"

namespace {

TEST(FieldMoves, PickingUpSelectsOneIdleBall) {
    RecordingHost host;
    auto field = makePlayBoard(&host);
    field->putBall(4, 4, 1);
    field->putBall(2, 2, 2);
    // pickUp answers with the ball's colour, or -1 when nothing was picked. Colour 0 is a real
    // colour, so callers must compare with -1 and not treat zero as a refusal.
    EXPECT_EQ(field->pickUp(4, 4), 1);
    EXPECT_TRUE(field->isSelected(4, 4));
    EXPECT_EQ(field->pickUp(2, 2), 2);
    EXPECT_FALSE(field->isSelected(4, 4));
    EXPECT_TRUE(field->isSelected(2, 2));
    // An empty cell, a hole or a position outside picks nothing and keeps the
    // selection.
    EXPECT_EQ(field->pickUp(3, 3), -1);
    EXPECT_EQ(field->pickUp(-1, 0), -1);
    EXPECT_EQ(field->pickUp(0, 7), -1);
    EXPECT_TRUE(field->isSelected(2, 2));
    field->clearSelection();
    EXPECT_EQ(field->selectedBall(), nullptr);
    EXPECT_TRUE(host.texts.empty());
}

TEST(FieldMoves, ALockedCellFloatsCellLockedAndPicksNothing) {
    RecordingHost host;
    std::string map = uniformMap(9, 9, '0');
    map[0] = '4';  // (0, 0): gets a ball
    auto field = makeField(makeLevel(9, 9, map), &host);
    field->putBall(8, 4, 1);
    finishIntro(*field);
    ASSERT_NE(field->ballAt(0, 0), nullptr);
    EXPECT_EQ(field->pickUp(0, 0), -1);
    EXPECT_EQ(field->selectedBall(), nullptr);
    ASSERT_EQ(host.texts.size(), 1u);
    const RecordingHost::Text& text = host.texts[0];
    EXPECT_EQ(text.text, "CELL LOCKED");
    EXPECT_FLOAT_EQ(text.size, 24.0f);
    EXPECT_FLOAT_EQ(text.position.x, field->cellCentre(0, 0).x);
    EXPECT_FLOAT_EQ(text.position.y, field->cellCentre(0, 0).y);
    // y grows downwards, so the text rises. Its speed may lie anywhere from 0.25 to 0.25 + 0.2475
    // = 0.4975, which is why a range is checked and not one value.
    EXPECT_LE(text.velocity.y, -0.25f);
    EXPECT_GE(text.velocity.y, -0.25f - 0.0025f * 99.0f);
    EXPECT_FLOAT_EQ(text.colour.a, 1.0f);

    // An empty locked cell shows the text as well.
    field->setCellState(2, 2, CCellBack::Locked);
    EXPECT_EQ(field->pickUp(2, 2), -1);
    EXPECT_EQ(host.textCount("CELL LOCKED"), 2);
}

TEST(FieldMoves, NothingIsPickedOutsidePlay) {
    RecordingHost host;
    auto field = makeField(makeLevel(9, 9, uniformMap(9, 9, '0'), 5, 30), &host);
    CellPos withBall{-1, -1};
    for (const CellPos& cell : field->cells()) {
        if (field->ballAt(cell)) withBall = cell;
    }
    ASSERT_EQ(field->state(), CField::Intro);
    EXPECT_EQ(field->pickUp(withBall.row, withBall.col), -1);
}

// The special ball of a line goes to the cell of the ball moved last, so a
// ball set off earlier must lose its mark when another one sets off.
TEST(FieldMoves, OnlyTheBallSetOffLastCountsAsMoved) {
    RecordingHost host;
    auto field = makePlayBoard(&host);
    CBall* first = field->putBall(4, 4, 1);
    CBall* second = field->putBall(2, 2, 2);
    ASSERT_EQ(field->pickUp(4, 4), 1);
    ASSERT_TRUE(field->moveSelectedTo(4, 6));
    settle(*field);
    // The mark outlives the move: a ball at rest keeps it until another ball sets off, and
    // moveSelectedTo then takes it away at once, before any update.
    ASSERT_TRUE(first->moved());
    ASSERT_EQ(field->pickUp(2, 2), 2);
    ASSERT_TRUE(field->moveSelectedTo(2, 4));
    EXPECT_FALSE(first->moved());
    EXPECT_TRUE(second->moved());
    EXPECT_EQ(field->selectedBall(), nullptr);
}

TEST(FieldMoves, AMoveToANeighbourHasOneWaypointAndFinishesForOneUpdate) {
    RecordingHost host;
    auto field = makePlayBoard(&host);
    CBall* ball = field->putBall(4, 4, 1);
    ASSERT_EQ(field->pickUp(4, 4), 1);
    ASSERT_TRUE(field->moveSelectedTo(4, 5));
    // The ball belongs to its target cell at once.
    EXPECT_EQ(field->ballAt(4, 4), nullptr);
    EXPECT_EQ(field->ballAt(4, 5), ball);
    EXPECT_EQ(ball->state(), CBall::Moving);
    EXPECT_TRUE(ball->moved());
    EXPECT_FALSE(ball->selected());
    ASSERT_EQ(ball->waypoints().size(), 1u);
    EXPECT_FLOAT_EQ(ball->waypoints().front().x, field->cellCentre(4, 5).x);
    EXPECT_FLOAT_EQ(ball->waypoints().front().w, 0.0f);

    // 0.275 pixels per millisecond.
    field->update(16.0f);
    EXPECT_NEAR(ball->position().x, field->cellCentre(4, 4).x + 0.275f * 16.0f, 0.001f);

    // Counts the update already made above. Nine updates cover 39.6 of the 40 pixels, so the tenth
    // has less than a full step to go and must stop on the centre instead of passing it.
    int updates = 1;
    while (!ball->waypoints().empty()) {
        EXPECT_FALSE(field->moveFinished());
        field->update(16.0f);
        ++updates;
    }
    EXPECT_EQ(updates, 10);  // 40 px at 4.4 px an update
    EXPECT_FLOAT_EQ(ball->position().x, field->cellCentre(4, 5).x);
    EXPECT_EQ(ball->state(), CBall::Moving);
    // Arriving and coming to rest are separate: the update that uses up the last waypoint leaves
    // the ball Moving, and the next one makes it Idle and reports the move as finished. That
    // report is gone an update later, so code waiting for it has to ask after each update.
    field->update(16.0f);
    EXPECT_EQ(ball->state(), CBall::Idle);
    EXPECT_TRUE(field->moveFinished());
    field->update(16.0f);
    EXPECT_FALSE(field->moveFinished());
}

TEST(FieldMoves, PickingWhileABallRollsIsRefused) {
    auto field = makePlayBoard(nullptr);
    field->putBall(4, 0, 1);
    field->putBall(2, 2, 2);
    ASSERT_EQ(field->pickUp(4, 0), 1);
    ASSERT_TRUE(field->moveSelectedTo(4, 6));
    field->update(16.0f);
    EXPECT_EQ(field->pickUp(2, 2), -1);
    EXPECT_EQ(field->selectedBall(), nullptr);
    settle(*field);
    EXPECT_EQ(field->pickUp(2, 2), 2);
}

TEST(FieldMoves, AnEnclosedTargetHasNoPathButTheMoveStillAnswersTrue) {
    auto field = makePlayBoard(nullptr);
    field->putBall(4, 0, 1);
    // Wall in (2, 2) with its six neighbours.
    for (const CellPos& n : field->geometry().neighbours(2, 2)) field->putBall(n.row, n.col, 3);
    ASSERT_EQ(field->pickUp(4, 0), 1);
    std::vector<CellPos> path{{9, 9}};
    EXPECT_FALSE(field->findPath(4, 0, 2, 2, path));
    EXPECT_EQ(path.size(), 1u);  // left as it was
    // True says only that the target is an existing free cell. With no way there the ball stays
    // where it is and stays selected, so a caller that must know whether it set off has to look at
    // the board.
    EXPECT_TRUE(field->moveSelectedTo(2, 2));
    EXPECT_NE(field->ballAt(4, 0), nullptr);
    EXPECT_EQ(field->ballAt(2, 2), nullptr);
    EXPECT_TRUE(field->isSelected(4, 0));
    // A target that is a ball or not a cell is refused.
    EXPECT_FALSE(field->moveSelectedTo(2, 3));
    EXPECT_FALSE(field->moveSelectedTo(0, 6));
    field->clearSelection();
    EXPECT_FALSE(field->moveSelectedTo(4, 1));
}

TEST(FieldMoves, PathsAreShortestAndRunAroundHolesNeverThroughThem) {
    // A row of holes across the middle row except its last cell.
    std::string map = uniformMap(9, 9, '0');
    // The map lists the cells row after row, so row 4 starts after the 26 cells of rows 0 to 3.
    const int middleStart = 5 + 6 + 7 + 8;
    for (int col = 0; col < 8; ++col) map[static_cast<size_t>(middleStart + col)] = ' ';
    auto field = makeField(makeLevel(9, 9, map), nullptr);
    field->putBall(8, 4, 4);
    finishIntro(*field);
    field->putBall(3, 0, 1);
    std::vector<CellPos> path;
    ASSERT_TRUE(field->findPath(3, 0, 5, 0, path));
    EXPECT_EQ(path.front(), (CellPos{3, 0}));
    EXPECT_EQ(path.back(), (CellPos{5, 0}));
    for (size_t i = 0; i < path.size(); ++i) {
        EXPECT_TRUE(field->cellExists(path[i].row, path[i].col)) << path[i].row << "," << path[i].col;
        if (i > 0) {
            const auto n = field->geometry().neighbours(path[i - 1].row, path[i - 1].col);
            EXPECT_NE(std::find(n.begin(), n.end(), path[i]), n.end());
        }
    }
    // Along row 3 to its end, through (4, 8), and back along row 5.
    EXPECT_EQ(path.size(), 17u);
}

// The path search as the rule says it, one cell at a time: distances from
// the target over free cells (the start, holding the picked ball, ends the
// search), then from the start each step to the first neighbour, in the
// fixed order, one step nearer. A ball's own cell is a path of one cell.
bool plainPath(const CField& field, CellPos from, CellPos to, std::vector<CellPos>& out) {
    if (!field.cellExists(to.row, to.col) || !field.cellExists(from.row, from.col)) return false;
    if (from == to) {
        out = {from};
        return true;
    }
    // Comes after the equal case, since a ball's own cell is occupied and would be refused here.
    if (field.ballAt(to)) return false;
    // Doubles as the visited set: cells are reached in order of distance, so the first value
    // stored for a cell is its final one.
    std::map<std::pair<int, int>, int> distance{{{to.row, to.col}, 0}};
    std::deque<CellPos> queue{to};
    bool reached = false;
    while (!queue.empty() && !reached) {
        const CellPos at = queue.front();
        queue.pop_front();
        for (const CellPos& n : field.geometry().neighbours(at.row, at.col)) {
            if (!field.cellExists(n.row, n.col) || distance.count({n.row, n.col})) continue;
            // Comes before the ball check, because a start holding the picked ball would otherwise
            // be skipped as blocked. Stopping here loses nothing: the free cells one step nearer
            // the target were all listed while the ring before them was worked through.
            if (n == from) {
                distance[{n.row, n.col}] = distance[{at.row, at.col}] + 1;
                reached = true;
                break;
            }
            if (field.ballAt(n)) continue;
            distance[{n.row, n.col}] = distance[{at.row, at.col}] + 1;
            queue.push_back(n);
        }
    }
    if (!reached) return false;
    out = {from};
    // Because the search began at the target, distances fall along the way from the start and the
    // path is built front to back without reversing. The first neighbour at d - 1 wins, which
    // settles ties between equally short routes.
    for (int d = distance[{from.row, from.col}]; d > 0; --d) {
        for (const CellPos& n : field.geometry().neighbours(out.back().row, out.back().col)) {
            const auto it = distance.find({n.row, n.col});
            if (it != distance.end() && it->second == d - 1) {
                out.push_back(n);
                break;
            }
        }
    }
    return true;
}

TEST(FieldMoves, PathsAreThoseOfAPlainBreadthFirstSearchOnCrowdedBoards) {
    struct Case {
        const char* what;
        int rows, width;
        bool holes;
    };
    const Case cases[] = {
        {"the 9 by 9 board", 9, 9, false},
        {"a board with holes", 15, 15, true},
        {"rows longer than a machine word of cells", 61, 61, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fixed seed for each case, and plain remainders instead of library distributions, give
        // the same boards and pairs on every run and platform.
        std::mt19937 random(static_cast<unsigned>(c.rows * 131 + c.width));
        std::string map = uniformMap(c.rows, c.width, '0');
        if (c.holes) {
            for (char& ch : map) {
                if (random() % 7 == 0) ch = ' ';
            }
        }
        auto field = makeField(makeLevel(c.rows, c.width, map), nullptr);
        finishIntro(*field);
        std::vector<CellPos> cells = field->cells();
        for (const CellPos& cell : cells) {
            // About two cells in five are filled, all in one colour. No update follows, so the
            // lines they form do not explode.
            if (random() % 100 < 40) field->putBall(cell.row, cell.col, 1);
        }
        int paths = 0;
        for (int pair = 0; pair < 400; ++pair) {
            // Either end may be empty or taken, and both may be the same cell: findPath needs no
            // selection and no ball at its start.
            const CellPos from = cells[random() % cells.size()];
            const CellPos to = cells[random() % cells.size()];
            std::vector<CellPos> found;
            std::vector<CellPos> expected;
            const bool ok = field->findPath(from.row, from.col, to.row, to.col, found);
            ASSERT_EQ(ok, plainPath(*field, from, to, expected))
                << from.row << "," << from.col << " to " << to.row << "," << to.col;
            if (!ok) continue;
            ++paths;
            EXPECT_EQ(found, expected) << from.row << "," << from.col << " to " << to.row << "," << to.col;
        }
        // Without this, a board too crowded for any path would pass with nothing but refusals
        // compared.
        EXPECT_GT(paths, 40) << "enough of the pairs are joined to say something";
    }
}

TEST(FieldMoves, ThePathShownWhilePointingIsTheOneTaken) {
    RecordingHost host;
    auto field = makePlayBoard(&host);
    CBall* ball = field->putBall(4, 4, 1);
    ASSERT_EQ(field->pickUp(4, 4), 1);

    // Two shortest routes lead from (4, 4) to (3, 2): through (4, 3) or (3, 3).
    // Without a shown path the fixed neighbour order goes through (4, 3).
    std::vector<CellPos> path;
    ASSERT_TRUE(field->findPath(4, 4, 3, 2, path));
    // (4, 3) is the third neighbour of (4, 4) in search order and (3, 3) the fifth, so the tie
    // goes to (4, 3).
    EXPECT_EQ(path, (std::vector<CellPos>{{4, 4}, {4, 3}, {3, 2}}));

    // The player points at (3, 3) first, then at (3, 2).
    const Vec4 first = field->cellCentre(3, 3);
    field->refreshPathPreviewAt(static_cast<int>(first.x), static_cast<int>(first.y));
    EXPECT_EQ(field->lastPath(), (std::vector<CellPos>{{4, 4}, {3, 3}}));
    host.pointerX = static_cast<int>(field->cellCentre(3, 2).x);
    host.pointerY = static_cast<int>(field->cellCentre(3, 2).y);
    field->refreshPathPreview();
    // The path already shown decides the tie: its leg to (3, 3) is kept and one cell is added,
    // where a fresh search would go through (4, 3).
    EXPECT_EQ(field->lastPath(), (std::vector<CellPos>{{4, 4}, {3, 3}, {3, 2}}));
    EXPECT_TRUE(field->pathPointAt(3, 3)->isShown());
    EXPECT_TRUE(field->pathPointAt(4, 4)->isShown());
    EXPECT_FALSE(field->pathPointAt(4, 3)->isShown());

    ASSERT_TRUE(field->moveSelectedTo(3, 2));
    ASSERT_EQ(ball->waypoints().size(), 2u);
    EXPECT_FLOAT_EQ(ball->waypoints()[0].x, field->cellCentre(3, 3).x);
    EXPECT_FLOAT_EQ(ball->waypoints()[0].y, field->cellCentre(3, 3).y);

    // The markers fade behind the rolling ball.
    field->update(16.0f);
    EXPECT_FALSE(field->pathPointAt(4, 4)->isShown());
}

TEST(FieldMoves, PathPreviewClearsWhenPointingOffTheBoardOrAtABall) {
    auto field = makePlayBoard(nullptr);
    field->putBall(4, 4, 1);
    field->putBall(4, 6, 2);
    ASSERT_EQ(field->pickUp(4, 4), 1);
    // Pointing at the picked ball gives a path of one cell.
    const Vec4 self = field->cellCentre(4, 4);
    field->refreshPathPreviewAt(static_cast<int>(self.x), static_cast<int>(self.y));
    EXPECT_EQ(field->lastPath().size(), 1u);
    const Vec4 other = field->cellCentre(4, 6);
    field->refreshPathPreviewAt(static_cast<int>(other.x), static_cast<int>(other.y));
    EXPECT_TRUE(field->lastPath().empty());
    field->refreshPathPreviewAt(700, 50);
    EXPECT_TRUE(field->lastPath().empty());
}

TEST(FieldMoves, IdleTimeCountsWholeMillisecondsAndNeverGoesNegative) {
    auto field = makePlayBoard(nullptr);
    field->putBall(4, 4, 1);
    const int before = field->idleTime();
    field->update(16.9f);
    EXPECT_EQ(field->idleTime(), before + 16);
    // A huge negative step stops at 0 and leaves no debt behind, so the next 5 milliseconds count
    // in full.
    field->update(-100000.0f);
    EXPECT_EQ(field->idleTime(), 0);
    field->update(5.0f);
    EXPECT_EQ(field->idleTime(), 5);
    field->pickUp(4, 4);
    field->moveSelectedTo(4, 5);
    // No update has run since the 5 was read, so the reset comes from the pick or the move itself.
    EXPECT_EQ(field->idleTime(), 0);
}

}  // namespace
