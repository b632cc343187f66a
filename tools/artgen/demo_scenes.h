#pragma once
// Small animated scenes of play, used by the opening hint and the help book:
// a ball rolling into a line, and a line exploding and cleaning its cells.
#include <cairo.h>

namespace artgen {

constexpr int kDemoPx = 128;
constexpr int kRollDemoFrames = 30;
constexpr int kBlastDemoFrames = 30;

void paintRollDemo(cairo_t* cr, int frame, int frames);
void paintBlastDemo(cairo_t* cr, int frame, int frames);

}  // namespace artgen
