#pragma once
// Builds a sprite sheet: frames side by side, groups one above the other with
// group 0 in the bottom strip (the game stores pictures bottom row first and
// draws sprites upright). Each cell is painted in its own coordinates, from
// (0, 0) at its top-left corner, clipped to the cell.
#include <functional>
#include <memory>

#include "canvas.h"

namespace artgen {

using CellPainter = std::function<void(cairo_t* cr, int group, int frame)>;

std::unique_ptr<Canvas> drawSheet(int groups, int frames, int frameWidth, int frameHeight, const CellPainter& paint);

}  // namespace artgen
