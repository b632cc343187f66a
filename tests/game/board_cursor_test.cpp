// The keyboard cursor's steps over a small hexagon (rows of 3, 4, 5, 4, 3
// cells), its edges and holes in it.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "game/rules/board_cursor.h"

namespace {

// Checks how a keyboard cursor walks over a board whose cells are described by a geometry and an
// existence predicate. The tests share one constant hexagon, and two helpers build the predicates,
// one for the whole board and one with holes cut into it. The stepping tests place a cursor on a
// cell, call move with a predicate and compare the cell reached with the expected one. The last
// test asks for the cell nearest to a point, which needs no cursor object.
const FieldGeometry kHexagon(5, 5);

BoardCursor::CellExists wholeBoard() {
    return [](int row, int col) { return kHexagon.inRange(row, col); };
}

// The set is captured by value, so the returned predicate keeps its own copy and stays valid after
// the argument is gone. A hole lies inside the hexagon but is reported as absent, just like a cell
// out of range.
BoardCursor::CellExists boardWithHoles(std::set<std::pair<int, int>> holes) {
    return [holes](int row, int col) { return kHexagon.inRange(row, col) && holes.count({row, col}) == 0; };
}

const char* nameOf(CursorMove move) {
    switch (move) {
        case CursorMove::Left: return "left";
        case CursorMove::Right: return "right";
        case CursorMove::Up: return "up";
        case CursorMove::Down: return "down";
        case CursorMove::UpLeft: return "up-left";
        case CursorMove::UpRight: return "up-right";
        case CursorMove::DownLeft: return "down-left";
        case CursorMove::DownRight: return "down-right";
    }
    // Reached only by a value outside the cases above; the text serves failure messages alone.
    return "?";
}

TEST(BoardCursor, OneStepFromACellInEachDirectionStaysOnTheHexagon) {
    struct Case {
        CellPos from;
        CursorMove move;
        CellPos expected;  // equal to from: no step, the cursor stays
    };
    const Case cases[] = {
        // Inside: the six neighbours of the middle cell, up and down to the left.
        {{2, 2}, CursorMove::Left, {2, 1}},     {{2, 2}, CursorMove::Right, {2, 3}},
        {{2, 2}, CursorMove::UpLeft, {1, 1}},   {{2, 2}, CursorMove::UpRight, {1, 2}},
        {{2, 2}, CursorMove::DownLeft, {3, 1}}, {{2, 2}, CursorMove::DownRight, {3, 2}},
        {{2, 2}, CursorMove::Up, {1, 1}},       {{2, 2}, CursorMove::Down, {3, 1}},
        // Off-middle rows shift the other way below the middle.
        {{3, 1}, CursorMove::UpLeft, {2, 1}},   {{3, 1}, CursorMove::UpRight, {2, 2}},
        {{1, 1}, CursorMove::DownLeft, {2, 1}}, {{1, 1}, CursorMove::DownRight, {2, 2}},
        // Edges of the hexagon: no step past them.
        {{2, 0}, CursorMove::Left, {2, 0}},     {{2, 4}, CursorMove::Right, {2, 4}},
        {{2, 0}, CursorMove::UpLeft, {2, 0}},   {{2, 0}, CursorMove::DownLeft, {2, 0}},
        {{2, 4}, CursorMove::UpRight, {2, 4}},  {{2, 4}, CursorMove::DownRight, {2, 4}},
        {{0, 1}, CursorMove::UpLeft, {0, 1}},   {{0, 1}, CursorMove::UpRight, {0, 1}},
        {{0, 0}, CursorMove::Up, {0, 0}},       {{4, 2}, CursorMove::Down, {4, 2}},
        {{4, 2}, CursorMove::Right, {4, 2}},    {{4, 2}, CursorMove::DownRight, {4, 2}},
        {{1, 3}, CursorMove::Right, {1, 3}},    {{3, 3}, CursorMove::Right, {3, 3}},
        // On a slanted edge up or down takes the one neighbour there is.
        {{1, 0}, CursorMove::Up, {0, 0}},       {{3, 0}, CursorMove::Down, {4, 0}},
        {{1, 3}, CursorMove::DownRight, {2, 4}}, {{3, 3}, CursorMove::UpRight, {2, 4}},
        {{4, 0}, CursorMove::Up, {3, 0}},
    };
    for (const Case& c : cases) {
        // A fresh cursor for each case, so a column remembered from an earlier vertical step
        // cannot affect the next one.
        BoardCursor cursor(kHexagon);
        cursor.placeAt(c.from);
        const bool moved = cursor.move(c.move, wholeBoard());
        EXPECT_EQ(cursor.cell(), c.expected)
            << "from " << c.from.row << "," << c.from.col << " " << nameOf(c.move) << " reached "
            << cursor.cell().row << "," << cursor.cell().col;
        // The return value must agree with the position: true exactly when the cell changed, false
        // when the cursor stayed.
        EXPECT_EQ(moved, c.expected != c.from) << "from " << c.from.row << "," << c.from.col << " " << nameOf(c.move);
    }
}

// Measured in cell widths from the middle, the start (4,1) lies at 0. Rows of four cells have none
// there, only at -0.5 and 0.5, and the tie goes left: (3,1), then back to 0 at (2,2), left again
// at (1,1), and 0 at (0,1).
TEST(BoardCursor, UpAndDownZigzagAroundTheStartingColumnAndRetraceTheirWay) {
    BoardCursor cursor(kHexagon);
    cursor.placeAt({4, 1});
    const std::vector<CellPos> upward = {{3, 1}, {2, 2}, {1, 1}, {0, 1}};
    for (const CellPos& expected : upward) {
        // A refused step ends the test here, since each later expectation builds on the cell
        // before it.
        ASSERT_TRUE(cursor.move(CursorMove::Up, wholeBoard()));
        EXPECT_EQ(cursor.cell(), expected) << "going up, reached " << cursor.cell().row << "," << cursor.cell().col;
    }
    EXPECT_FALSE(cursor.move(CursorMove::Up, wholeBoard()));
    const std::vector<CellPos> downward = {{1, 1}, {2, 2}, {3, 1}, {4, 1}};
    for (const CellPos& expected : downward) {
        ASSERT_TRUE(cursor.move(CursorMove::Down, wholeBoard()));
        EXPECT_EQ(cursor.cell(), expected) << "going down, reached " << cursor.cell().row << "," << cursor.cell().col;
    }
}

TEST(BoardCursor, ASideStepStartsANewColumnForUpAndDown) {
    BoardCursor cursor(kHexagon);
    cursor.placeAt({2, 2});
    ASSERT_TRUE(cursor.move(CursorMove::Up, wholeBoard()));    // (1,1), left of the column
    // The column moves from 0 to -1.5, midway between (2,0) at -2 and (2,1) at -1, so the tie goes
    // left to (2,0).
    ASSERT_TRUE(cursor.move(CursorMove::Left, wholeBoard()));  // (1,0): its own column now
    ASSERT_TRUE(cursor.move(CursorMove::Down, wholeBoard()));
    // Still walking the first column, down would lean right to (2,1).
    EXPECT_EQ(cursor.cell(), (CellPos{2, 0}));
}

TEST(BoardCursor, HolesAreSteppedOverAndABoardEdgeBeyondThemStopsTheStep) {
    struct Case {
        std::set<std::pair<int, int>> holes;
        CellPos from;
        CursorMove move;
        CellPos expected;
    };
    // A step passes over holes along its own diagonal: with (1,1) and (1,2) gone, up from (2,2)
    // continues through (1,1) to (0,0), not to (0,1) straight above. With (0,0) gone too, the
    // right diagonal through (1,2) gives (0,2).
    const Case cases[] = {
        {{{2, 1}}, {2, 2}, CursorMove::Left, {2, 0}},
        {{{2, 1}, {2, 0}}, {2, 2}, CursorMove::Left, {2, 2}},
        {{{1, 1}}, {2, 2}, CursorMove::Up, {1, 2}},                 // the other upper neighbour
        {{{1, 1}, {1, 2}}, {2, 2}, CursorMove::Up, {0, 0}},         // both gone: over the hole, leaning left
        {{{1, 1}, {1, 2}, {0, 0}}, {2, 2}, CursorMove::Up, {0, 2}},
        {{{3, 2}, {4, 2}}, {2, 2}, CursorMove::DownRight, {2, 2}},
    };
    for (const Case& c : cases) {
        BoardCursor cursor(kHexagon);
        cursor.placeAt(c.from);
        cursor.move(c.move, boardWithHoles(c.holes));
        EXPECT_EQ(cursor.cell(), c.expected) << "from " << c.from.row << "," << c.from.col << " " << nameOf(c.move)
                                             << " reached " << cursor.cell().row << "," << cursor.cell().col;
    }
}

TEST(BoardCursor, TheNearestCellToAPointSkipsHoles) {
    const Vec4 middle = kHexagon.cellCentre(2, 2);
    EXPECT_EQ(BoardCursor::nearestCell(kHexagon, wholeBoard(), middle.x, middle.y), (CellPos{2, 2}));
    EXPECT_EQ(BoardCursor::nearestCell(kHexagon, wholeBoard(), -500.0f, middle.y), (CellPos{2, 0}));
    // The extra 1.0 to the right breaks the tie between the neighbours of the hole, so (2,3) is
    // nearer than (2,1).
    const CellPos nearHole = BoardCursor::nearestCell(kHexagon, boardWithHoles({{2, 2}}), middle.x + 1.0f, middle.y);
    EXPECT_EQ(nearHole, (CellPos{2, 3}));
    // With no cell existing, the result must equal what the geometry's own cellAt gives for the
    // point.
    auto none = [](int, int) { return false; };
    EXPECT_EQ(BoardCursor::nearestCell(kHexagon, none, middle.x, middle.y), kHexagon.cellAt(middle.x, middle.y));
}

}  // namespace
