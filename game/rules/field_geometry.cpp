#include "game/rules/field_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
// Points come from the mouse, from ball positions and from saved games; far
// beyond any board they all mean "outside", and keeping them in this range
// keeps the integer arithmetic below from overflowing.
constexpr int kFarAwayPx = 1000000;
int nearBoard(int v) { return std::clamp(v, -kFarAwayPx, kFarAwayPx); }
int nearBoard(float v) {
    if (!(v > -kFarAwayPx)) return -kFarAwayPx;  // also not-a-number
    if (v > kFarAwayPx) return kFarAwayPx;
    return static_cast<int>(v);
}
}  // namespace

const float FieldGeometry::kRowHeightPx = static_cast<float>(std::sqrt(1200.0) + 1.1);

FieldGeometry::FieldGeometry(int rows, int width) : m_rows(rows), m_width(width) {}

Vec4 FieldGeometry::cellCentre(int row, int col) const {
    const int d = row - middleRow();
    Vec4 centre;
    centre.x = static_cast<float>(std::abs(d)) * kHalfCellPx + static_cast<float>(col) * kCellWidthPx + kOriginX;
    centre.y = static_cast<float>(d) * kRowHeightPx + kOriginY;
    centre.z = 0.0f;
    centre.w = 1.0f;
    return centre;
}

int FieldGeometry::rowOf(int y) const {
    y = nearBoard(y);
    // Both truncations go toward zero, so points a little above the top row
    // still answer row 0; callers test the result. Rows are counted from half
    // a row above the middle row's band: with an odd number of rows that is the
    // board's top edge; with an even number, measuring from the top edge
    // would put every centre on a band border and the upper half of each cell
    // in the row above.
    const int bandRows = 2 * middleRow() + 1;
    const double boardTop = static_cast<double>(static_cast<float>(bandRows) * kRowHeightPx) * 0.5;
    const int fromTop = static_cast<int>(y - kOriginY + boardTop);
    return static_cast<int>(static_cast<float>(fromTop) / kRowHeightPx);
}

int FieldGeometry::columnOf(int x, int y) const { return columnInRow(nearBoard(x), rowOf(y)); }

int FieldGeometry::columnInRow(int x, int row) const {
    const int shift = std::abs(middleRow() - row) * static_cast<int>(kHalfCellPx);
    const int fromLeft = x - static_cast<int>(kOriginX) - shift + static_cast<int>(kHalfCellPx);
    return fromLeft / static_cast<int>(kCellWidthPx);
}

CellPos FieldGeometry::cellAt(float x, float y) const {
    const int ix = nearBoard(x);
    const int iy = nearBoard(y);
    // The row once, for both answers: the board effects ask this for every
    // spark of every update.
    const int row = rowOf(iy);
    return {row, columnInRow(ix, row)};
}

std::array<CellPos, 6> FieldGeometry::neighbours(int row, int col) const {
    const int mid = middleRow();
    std::array<CellPos, 6> result = {{{row - 1, col}, {row + 1, col}, {row, col - 1}, {row, col + 1}, {}, {}}};
    if (row < mid) {
        result[4] = {row - 1, col - 1};
        result[5] = {row + 1, col + 1};
    } else if (row == mid) {
        result[4] = {row - 1, col - 1};
        result[5] = {row + 1, col - 1};
    } else {
        result[4] = {row - 1, col + 1};
        result[5] = {row + 1, col - 1};
    }
    return result;
}

CellPos FieldGeometry::step(CellPos from, AxisStep direction) const {
    const int mid = middleRow();
    CellPos to = from;
    switch (direction) {
        case AxisStep::West:
            to.col -= 1;
            break;
        case AxisStep::East:
            to.col += 1;
            break;
        case AxisStep::NorthWest:
            to.row -= 1;
            if (to.row < mid) to.col -= 1;
            break;
        case AxisStep::SouthEast:
            to.row += 1;
            if (to.row <= mid) to.col += 1;
            break;
        case AxisStep::SouthWest:
            to.row += 1;
            if (to.row > mid) to.col -= 1;
            break;
        case AxisStep::NorthEast:
            to.row -= 1;
            if (to.row >= mid) to.col += 1;
            break;
    }
    return to;
}
