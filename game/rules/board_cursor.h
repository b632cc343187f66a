// BoardCursor: the keyboard's place on the board. It sits on one cell and
// steps to a neighbouring cell in the six directions of the hexagon grid, or
// up and down the board: rows are offset by half a cell, so an up or down
// step alternates between the two upper (lower) neighbours and keeps to the
// column the walk started in. Holes in the board are stepped over; at the
// board's edge the cursor stays. Pure arithmetic over the board's geometry.
#pragma once

#include <functional>

#include "game/rules/field_geometry.h"

enum class CursorMove { Left, Right, Up, Down, UpLeft, UpRight, DownLeft, DownRight };

class BoardCursor {
public:
    // Whether a position holds a cell of the board (a level may leave holes).
    using CellExists = std::function<bool(int row, int col)>;

    BoardCursor() = default;
    explicit BoardCursor(const FieldGeometry& geometry) : m_geometry(geometry) {}

    CellPos cell() const { return m_cell; }
    const FieldGeometry& geometry() const { return m_geometry; }
    // Puts the cursor on cell; a later up or down walk keeps to its column.
    void placeAt(CellPos cell);
    // One step; false (and no change) when no cell lies that way.
    bool move(CursorMove direction, const CellExists& exists);

    // The cell whose centre is nearest to the point (logical pixels); the
    // point itself when no cell exists.
    static CellPos nearestCell(const FieldGeometry& geometry, const CellExists& exists, float x, float y);

private:
    CellPos m_cell;
    FieldGeometry m_geometry;
    float m_columnX = 0.0f;  // centre x an up or down walk stays close to
};
