/*
 * Paints single frames of two short demonstrations on a patch of seven cells. Each painter turns
 * its frame number into a time t, from 0 to just under 1, and picks the stage from fixed
 * thresholds. Nothing is kept between calls, so frames can be painted in any order. The cells are
 * laid down first, then balls and light effects over them.
 */
#include "demo_scenes.h"

#include <algorithm>
#include <cmath>

#include "backdrop.h"
#include "board_painter.h"
#include "canvas.h"

namespace artgen {

namespace {

constexpr double kRowPx = 35.74;
constexpr double kBallR = 14.6;
constexpr double kCellR = 22.6;

struct Cell {
  double x, y;
};

// Seven cells: a row of three in the middle, two above and two below.
constexpr Cell kCells[7] = {{44, 64 - kRowPx}, {84, 64 - kRowPx}, {24, 64},          {64, 64},
                            {104, 64},         {44, 64 + kRowPx}, {84, 64 + kRowPx}};

// Clamping holds the result at 0 before a move begins and at 1 after it ends, so callers need no
// range check.
double smooth(double t) {
  t = std::clamp(t, 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

void cells(cairo_t* cr, const int states[7]) {
  for (int i = 0; i < 7; ++i) paintCell(cr, kCells[i].x, kCells[i].y, kCellR, states[i]);
}

void sparkRing(cairo_t* cr, double cx, double cy, double phase) {
  for (int i = 0; i < 10; ++i) {
    const double a = phase * 2 * M_PI + i * M_PI / 5;
    glow(cr, cx + std::cos(a) * 18, cy + std::sin(a) * 18, 4, rgb(0xffd35a), 0.9);
  }
}

// As t goes from 0 to 1 the sparks travel from 6 to 28 pixels out, shrink from 7 to 1 and fade to
// nothing.
void burst(cairo_t* cr, double cx, double cy, double t) {
  for (int i = 0; i < 9; ++i) {
    const double a = i * 2 * M_PI / 9 + 0.3;
    const double d = 6 + 22 * t;
    glow(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, 6 * (1 - t) + 1, rgb(i % 2 ? 0xffd35a : 0x66f2ff),
         1 - t);
  }
  glow(cr, cx, cy, 20 * (1 - t) + 4, rgb(0xffffff), 0.8 * (1 - t));
}

}  // namespace

void paintRollDemo(cairo_t* cr, int frame, int frames) {
  const double t = frame / static_cast<double>(frames);
  const int states[7] = {kCellWorn, kCellClean, kCellDirty, kCellWorn, kCellDirty, kCellClean, kCellWorn};
  cells(cr, states);
  paintBall(cr, kCells[0].x, kCells[0].y, kBallR, 6, t);
  paintBall(cr, kCells[5].x, kCells[5].y, kBallR, 2, t);
  const double from = 0.25, to = 0.55;  // picked up, then rolling, then the line lights up
  const Cell start = kCells[6], target = kCells[3];
  // At t = 0.4 the move is half done, which puts the ball midway between cells 6 and 3, at about
  // (74, 81.9).
  const double move = smooth((t - from) / (to - from));
  const double bx = start.x + (target.x - start.x) * move, by = start.y + (target.y - start.y) * move;
  const bool lineDone = t >= to;
  for (int i : {2, 4}) {
    // Fades from 0.7 at t = 0.55 towards 0 at t = 1, and is drawn before the ball so that it
    // shines from behind.
    if (lineDone) glow(cr, kCells[i].x, kCells[i].y, 24, rgb(0xfff0a0), 0.7 * (1 - (t - to) / (1 - to)));
    paintBall(cr, kCells[i].x, kCells[i].y, kBallR, 0, t);
  }
  if (lineDone) glow(cr, bx, by, 24, rgb(0xfff0a0), 0.7 * (1 - (t - to) / (1 - to)));
  paintBall(cr, bx, by, kBallR, 0, t);
  // The factor 4 gives the ring one full turn in the quarter of the loop before the ball moves.
  if (t < from) sparkRing(cr, bx, by, t * 4);
  if (t < to) {  // the pointer clicks the target cell
    const double px = target.x + 6, py = target.y + 4;
    cairo_move_to(cr, px, py);
    cairo_line_to(cr, px, py + 15);
    cairo_line_to(cr, px + 4, py + 11);
    cairo_line_to(cr, px + 10, py + 11);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 0.1, 0.05, 0, 1);
    cairo_set_line_width(cr, 2);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgba(cr, 1, 0.85, 0.4, 1);
    cairo_fill(cr);
  }
}

void paintBlastDemo(cairo_t* cr, int frame, int frames) {
  const double t = frame / static_cast<double>(frames);
  const double blast = 0.3, cleaned = 0.55;
  int states[7] = {kCellClean, kCellWorn, kCellDirty, kCellDirty, kCellDirty, kCellWorn, kCellClean};
  // The cells change at the very time the burst branch below gives way to the fading glow.
  if (t >= cleaned) states[2] = states[3] = states[4] = kCellWorn;
  cells(cr, states);
  paintBall(cr, kCells[0].x, kCells[0].y, kBallR, 4, t);
  paintBall(cr, kCells[6].x, kCells[6].y, kBallR, 9, t);
  for (int i : {2, 3, 4}) {
    const Cell& c = kCells[i];
    if (t < blast) {
      glow(cr, c.x, c.y, 24, rgb(0xfff0a0), 0.6 * t / blast);
      paintBall(cr, c.x, c.y, kBallR, 0, t);
    } else if (t < cleaned) {
      // k stays below 1 in this branch, so the radius never reaches zero; halfway, at t = 0.425,
      // it is 7.3.
      const double k = (t - blast) / (cleaned - blast);
      paintBall(cr, c.x, c.y, kBallR * (1 - k), 0, t);
      burst(cr, c.x, c.y, k);
    } else if (t < cleaned + 0.15) {
      glow(cr, c.x, c.y, 22, rgb(0x9ff8ff), 0.6 * (1 - (t - cleaned) / 0.15));
    }
  }
}

}  // namespace artgen
