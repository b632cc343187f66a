/*
 * Moves a cursor from cell to cell of the hexagon grid and finds the cell nearest to a point.
 * move() turns a direction into one or two grid steps and walks them further and further out until
 * it meets an existing cell. The remembered column is what makes a vertical walk zigzag instead of
 * drifting sideways.
 */
#include "game/rules/board_cursor.h"

#include <cmath>

namespace {

// The result may lie off the board or in a hole; move() checks it afterwards.
CellPos walk(const FieldGeometry& geometry, CellPos from, AxisStep direction, int steps) {
    for (int i = 0; i < steps; ++i) from = geometry.step(from, direction);
    return from;
}

}  // namespace

void BoardCursor::placeAt(CellPos cell) {
    m_cell = cell;
    m_columnX = m_geometry.cellCentre(cell.row, cell.col).x;
}

bool BoardCursor::move(CursorMove direction, const CellExists& exists) {
    // The directions to try, best first. Up and down have two candidates half
    // a cell to either side: the one nearer the walk's column wins, the
    // left one on a tie, so that up then down comes back to the same cell.
    AxisStep tries[2] = {AxisStep::West, AxisStep::West};
    int count = 1;
    const bool vertical = direction == CursorMove::Up || direction == CursorMove::Down;
    switch (direction) {
        case CursorMove::Left: tries[0] = AxisStep::West; break;
        case CursorMove::Right: tries[0] = AxisStep::East; break;
        case CursorMove::UpLeft: tries[0] = AxisStep::NorthWest; break;
        case CursorMove::UpRight: tries[0] = AxisStep::NorthEast; break;
        case CursorMove::DownLeft: tries[0] = AxisStep::SouthWest; break;
        case CursorMove::DownRight: tries[0] = AxisStep::SouthEast; break;
        case CursorMove::Up:
        case CursorMove::Down: {
            const bool up = direction == CursorMove::Up;
            const AxisStep left = up ? AxisStep::NorthWest : AxisStep::SouthWest;
            const AxisStep right = up ? AxisStep::NorthEast : AxisStep::SouthEast;
            const float x = m_geometry.cellCentre(m_cell.row, m_cell.col).x;
            // With the column at 100 and the cursor on it, a step up goes left, say to 84. From
            // there 84 < 100 picks the right side, which leads back to 100.
            const bool rightIsNearer = x < m_columnX;
            tries[0] = rightIsNearer ? right : left;
            tries[1] = rightIsNearer ? left : right;
            count = 2;
            break;
        }
    }
    // Adjacent cells first, then over holes, nearest first.
    for (int steps = 1; steps <= m_geometry.rows() + m_geometry.width(); ++steps) {
        bool anyInRange = false;
        for (int i = 0; i < count; ++i) {
            const CellPos to = walk(m_geometry, m_cell, tries[i], steps);
            // Tested before exists(), so the callback is asked only about positions in range. One
            // candidate may have left the board while the other still goes on.
            if (!m_geometry.inRange(to.row, to.col)) continue;
            anyInRange = true;
            if (!exists(to.row, to.col)) continue;
            const float columnX = m_columnX;
            placeAt(to);
            // placeAt() has just set the column to the new cell; a vertical step must put the old
            // one back.
            if (vertical) m_columnX = columnX;
            return true;
        }
        if (!anyInRange) return false;
    }
    return false;
}

CellPos BoardCursor::nearestCell(const FieldGeometry& geometry, const CellExists& exists, float x, float y) {
    // Returned only if no cell exists, so a caller cannot rely on this position holding one.
    CellPos best = geometry.cellAt(x, y);
    float bestDistance = -1.0f;
    for (int row = 0; row < geometry.rows(); ++row) {
        for (int col = 0; col < geometry.rowLength(row); ++col) {
            if (!exists(row, col)) continue;
            const Vec4 centre = geometry.cellCentre(row, col);
            const float distance = std::hypot(centre.x - x, centre.y - y);
            // A negative distance means nothing found yet. The strict comparison keeps the first
            // of equally near cells, in row order and then column order.
            if (bestDistance < 0.0f || distance < bestDistance) {
                bestDistance = distance;
                best = {row, col};
            }
        }
    }
    return best;
}
