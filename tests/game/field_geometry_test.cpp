/*
 * Checks the board's coordinate maths on its own, without a field or balls: row lengths, cell
 * centres in pixels, the way back from a pixel to a cell, and the neighbour and axis steps. The
 * centres are pinned to known numbers and then serve as the yardstick for the other answers.
 * Boards of eight rows stand beside those of nine because their middle row has more rows above it
 * than below, which shows up formulas that count on symmetry.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "game/rules/field_geometry.h"

namespace {

float distance(const Vec4& a, const Vec4& b) { return std::hypot(a.x - b.x, a.y - b.y); }

TEST(FieldGeometry, NineByNineRowsShrinkAwayFromTheMiddle) {
    const FieldGeometry g(9, 9);
    const int expected[] = {5, 6, 7, 8, 9, 8, 7, 6, 5};
    for (int row = 0; row < 9; ++row) EXPECT_EQ(g.rowLength(row), expected[row]) << "row " << row;
    EXPECT_EQ(g.rowLength(-1), 0);
    EXPECT_EQ(g.rowLength(9), 0);
}

// A row is as long as the width less its distance from row rows / 2. With 8 rows, row 0 has 9 - 4
// = 5 cells but row 7 has 9 - 3 = 6, so the two ends differ.
TEST(FieldGeometry, EvenRowCountHasItsMiddleRowAtHalfAndShrinksBelowIt) {
    const FieldGeometry g(8, 9);
    EXPECT_EQ(g.middleRow(), 4);
    const int expected[] = {5, 6, 7, 8, 9, 8, 7, 6};
    for (int row = 0; row < 8; ++row) EXPECT_EQ(g.rowLength(row), expected[row]) << "row " << row;
}

TEST(FieldGeometry, CellCentres) {
    const FieldGeometry g(9, 9);
    EXPECT_NEAR(FieldGeometry::kRowHeightPx, 35.741f, 0.001f);
    const Vec4 middle = g.cellCentre(4, 0);
    EXPECT_FLOAT_EQ(middle.x, 40.0f);
    EXPECT_FLOAT_EQ(middle.y, 300.0f);
    EXPECT_FLOAT_EQ(middle.w, 1.0f);
    const Vec4 top = g.cellCentre(0, 0);
    // Row 0 has four cells fewer than the middle row, so it starts four half cells further in: 40
    // + 4 * 20 = 120.
    EXPECT_FLOAT_EQ(top.x, 120.0f);
    EXPECT_FLOAT_EQ(top.y, 300.0f - 4.0f * FieldGeometry::kRowHeightPx);
    EXPECT_FLOAT_EQ(g.cellCentre(8, 4).x, 120.0f + 160.0f);
}

TEST(FieldGeometry, ScreenPointsNearEveryCentreFindThatCell) {
    for (int rows : {9, 8, 13}) {
        const FieldGeometry g(rows, 9);
        for (int row = 0; row < rows; ++row) {
            for (int col = 0; col < g.rowLength(row); ++col) {
                const Vec4 c = g.cellCentre(row, col);
                // A cell is 40 pixels wide and about 35.7 high, so these offsets stay within its
                // half sizes of 20 and 17.9, even with the fraction that the casts drop.
                for (int dx : {-15, 0, 15}) {
                    for (int dy : {-12, 0, 12}) {
                        const int x = static_cast<int>(c.x) + dx;
                        const int y = static_cast<int>(c.y) + dy;
                        EXPECT_EQ(g.rowOf(y), row) << rows << " rows, cell " << row << "," << col;
                        EXPECT_EQ(g.columnOf(x, y), col) << rows << " rows, cell " << row << "," << col;
                    }
                }
            }
        }
    }
}

TEST(FieldGeometry, PointsJustAboveOrLeftOfTheBoardTruncateToZero) {
    const FieldGeometry g(9, 9);
    const float topEdge = g.cellCentre(0, 0).y - FieldGeometry::kRowHeightPx / 2.0f;
    // The top edge is near 139.2, so this asks for y 136: -3.2 / 35.7 is about -0.09, which
    // truncates to row 0 and not down to -1. In the same way x 15 lies left of the edge at 20.
    EXPECT_EQ(g.rowOf(static_cast<int>(topEdge) - 3), 0);
    EXPECT_EQ(g.columnOf(15, 300), 0);
    // Far outside the board the answers leave the board's range.
    EXPECT_LT(g.rowOf(-200), 0);
    EXPECT_GE(g.rowOf(800), 9);
    EXPECT_FALSE(g.inRange(g.rowOf(-200), 0));
    // Extreme points (a hand-edited saved preview, say) are simply outside.
    for (int v : {INT_MIN, INT_MAX}) {
        EXPECT_FALSE(g.inRange(g.rowOf(v), g.columnOf(v, v)));
        // As a float INT_MAX rounds up to 2147483648, so cellAt is tried here with a value that no
        // int can hold.
        const CellPos far = g.cellAt(static_cast<float>(v), static_cast<float>(v));
        EXPECT_FALSE(g.inRange(far.row, far.col));
    }
}

struct NeighbourCase {
    int row;
    int col;
    // The two neighbours whose column depends on which side of the middle the row lies; the other
    // four keep a fixed offset.
    CellPos fifth;
    CellPos sixth;
};

TEST(FieldGeometry, NeighboursInSearchOrderForRowsAboveAtAndBelowTheMiddle) {
    const FieldGeometry g(9, 9);
    const NeighbourCase cases[] = {
        {2, 3, {1, 2}, {3, 4}},  // above the middle
        {4, 3, {3, 2}, {5, 2}},  // the middle row
        {6, 3, {5, 4}, {7, 2}},  // below the middle
    };
    for (const NeighbourCase& c : cases) {
        const auto n = g.neighbours(c.row, c.col);
        EXPECT_EQ(n[0], (CellPos{c.row - 1, c.col}));
        EXPECT_EQ(n[1], (CellPos{c.row + 1, c.col}));
        EXPECT_EQ(n[2], (CellPos{c.row, c.col - 1}));
        EXPECT_EQ(n[3], (CellPos{c.row, c.col + 1}));
        EXPECT_EQ(n[4], c.fifth) << "row " << c.row;
        EXPECT_EQ(n[5], c.sixth) << "row " << c.row;
    }
}

TEST(FieldGeometry, EveryNeighbourIsAnAdjacentHexagon) {
    for (int rows : {9, 8}) {
        const FieldGeometry g(rows, 9);
        for (int row = 0; row < rows; ++row) {
            for (int col = 0; col < g.rowLength(row); ++col) {
                for (const CellPos& n : g.neighbours(row, col)) {
                    if (!g.inRange(n.row, n.col)) continue;
                    // Along a row the centres are 40 apart; between rows it is sqrt(20 * 20 +
                    // 35.741 * 35.741), about 40.96.
                    const float d = distance(g.cellCentre(row, col), g.cellCentre(n.row, n.col));
                    EXPECT_GT(d, 39.9f) << rows << " rows: " << row << "," << col << " -> " << n.row << "," << n.col;
                    EXPECT_LT(d, 41.0f) << rows << " rows: " << row << "," << col << " -> " << n.row << "," << n.col;
                }
            }
        }
    }
}

struct StepCase {
    AxisStep step;
    float dx;
    float dy;
};

TEST(FieldGeometry, AxisStepsMoveInTheirDirectionOnEveryRow) {
    const float h = FieldGeometry::kRowHeightPx;
    const StepCase cases[] = {
        {AxisStep::West, -40, 0},      {AxisStep::East, 40, 0},       {AxisStep::NorthWest, -20, -h},
        {AxisStep::SouthEast, 20, h},  {AxisStep::SouthWest, -20, h}, {AxisStep::NorthEast, 20, -h},
    };
    for (int rows : {9, 8}) {
        const FieldGeometry g(rows, 9);
        for (int row = 0; row < rows; ++row) {
            for (int col = 0; col < g.rowLength(row); ++col) {
                for (const StepCase& c : cases) {
                    const CellPos to = g.step({row, col}, c.step);
                    if (!g.inRange(to.row, to.col)) continue;
                    const Vec4 a = g.cellCentre(row, col);
                    const Vec4 b = g.cellCentre(to.row, to.col);
                    EXPECT_NEAR(b.x - a.x, c.dx, 0.01f) << rows << " rows, " << row << "," << col;
                    EXPECT_NEAR(b.y - a.y, c.dy, 0.01f) << rows << " rows, " << row << "," << col;
                }
            }
        }
    }
}

TEST(FieldGeometry, TheThreeAxesPairOppositeSteps) {
    const FieldGeometry g(9, 9);
    for (const Axis& axis : kLineAxes) {
        // Rows 0 and 8 are left out so that the first step stays on the board. The way back has to
        // undo a column change that varies by row: north-west from (4, 2) is (3, 1), but from (5,
        // 2) it is (4, 2).
        for (int row = 1; row < 8; ++row) {
            const CellPos start{row, 2};
            EXPECT_EQ(g.step(g.step(start, axis.first), axis.opposite), start) << "row " << row;
        }
    }
}

}  // namespace
