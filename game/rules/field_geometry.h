// The shape of a hexagon board and its pixel layout: row lengths, cell centres,
// the cell under a screen point, the six neighbours of a cell and the three
// line axes. Pure arithmetic; the board and its tools share it.
#pragma once

#include <array>

#include "app/core/vec4.h"

struct CellPos {
    int row = 0;
    int col = 0;
    bool operator==(const CellPos& other) const { return row == other.row && col == other.col; }
    bool operator!=(const CellPos& other) const { return !(*this == other); }
};

// The two single steps that make up one line axis.
enum class AxisStep { West, East, NorthWest, SouthEast, SouthWest, NorthEast };

struct Axis {
    AxisStep first;
    AxisStep opposite;
};

// West-east, north-west-south-east, south-west-north-east: the order in which
// lines are looked for.
constexpr std::array<Axis, 3> kLineAxes = {{{AxisStep::West, AxisStep::East},
                                            {AxisStep::NorthWest, AxisStep::SouthEast},
                                            {AxisStep::SouthWest, AxisStep::NorthEast}}};

class FieldGeometry {
public:
    static constexpr int kMaxSide = 120;  // rows and middle-row length
    static constexpr float kOriginX = 40.0f;
    static constexpr float kOriginY = 300.0f;
    static constexpr float kCellWidthPx = 40.0f;
    static constexpr float kHalfCellPx = 20.0f;
    static const float kRowHeightPx;  // sqrt(1200) + 1.1 in single precision

    FieldGeometry() = default;
    FieldGeometry(int rows, int width);

    int rows() const { return m_rows; }
    int width() const { return m_width; }
    int middleRow() const { return m_rows / 2; }

    // Number of positions in a row; 0 for rows outside the board. Inline, like
    // the board's cell accessors: the rules and the bots ask millions of times.
    int rowLength(int row) const {
        if (row < 0 || row >= m_rows) return 0;
        const int offset = middleRow() - row;
        const int length = m_width - (offset < 0 ? -offset : offset);
        return length > 0 ? length : 0;
    }
    bool inRange(int row, int col) const { return row >= 0 && row < m_rows && col >= 0 && col < rowLength(row); }
    // Index of a position in the per-position arrays.
    int indexOf(int row, int col) const { return row * m_width + col; }
    // The position at an index of those arrays.
    CellPos cellOf(int position) const { return {position / m_width, position % m_width}; }
    int positionCount() const { return m_rows * m_width; }

    Vec4 cellCentre(int row, int col) const;

    // The cell under a screen point; not limited to the board.
    int rowOf(int y) const;
    int columnOf(int x, int y) const;
    CellPos cellAt(float x, float y) const;

    // The six neighbours in the order the path search visits them.
    std::array<CellPos, 6> neighbours(int row, int col) const;
    CellPos step(CellPos from, AxisStep direction) const;

private:
    // columnOf() for a point already brought near the board, in a known row.
    int columnInRow(int x, int row) const;
    int m_rows = 0;
    int m_width = 0;
};
