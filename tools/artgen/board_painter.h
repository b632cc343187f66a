#pragma once
// Paints the pieces of the board at any size: the glossy balls with their
// colour-blind symbols, the special balls, and the hexagonal cell tiles in
// their states. The sprite sheets, the hint animations and the help pictures
// all use these, so a ball looks the same wherever it appears.
#include <cairo.h>

#include "canvas.h"

namespace artgen {

constexpr int kRegularColours = 13;
constexpr int kJoker = 13;
constexpr int kColourStrike = 14;
constexpr int kBlast = 15;
constexpr int kBallKinds = 16;

enum CellState { kCellDirty = 0, kCellWorn = 1, kCellUnused = 2, kCellClean = 3, kCellLocked = 4 };

Rgba ballColour(int kind);
const char* ballColourName(int kind);

// phase runs from 0 to 1 over one idle animation loop (seamless at 1).
void paintBall(cairo_t* cr, double cx, double cy, double radius, int kind, double phase);
// The lock shown over a ball that stands on a locked cell.
void paintBallLock(cairo_t* cr, double cx, double cy, double radius);
// A pointy-top hexagon tile of circumradius r in the given state.
void paintCell(cairo_t* cr, double cx, double cy, double r, int state);
void hexPath(cairo_t* cr, double cx, double cy, double r);

}  // namespace artgen
