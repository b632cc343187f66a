#pragma once
// The shared look of every screen: a deep blue night sky fading to teal,
// stars and soft nebulae, a faint hexagon lattice, and gold-rimmed panels,
// plaques and titles drawn on it.
#include <cairo.h>

#include <string>

#include "canvas.h"

namespace artgen {

// Sky over the whole w by h area; seed varies the stars between screens.
void paintNightSky(cairo_t* cr, double w, double h, unsigned seed);
// Translucent navy panel with a double gold rim.
void paintPanel(cairo_t* cr, double x, double y, double w, double h, double radius);
// A small dark plaque for numbers and labels.
void paintPlaque(cairo_t* cr, double x, double y, double w, double h);
// A gold rule with a diamond in its middle.
void paintDivider(cairo_t* cr, double x1, double x2, double y);
// Title lettering, centred on cx with its baseline at y.
void paintTitle(cairo_t* cr, const std::string& text, double cx, double y, double size);
// A recessed groove for a slider's track, from x1 to x2 along y.
void paintTrack(cairo_t* cr, double x1, double x2, double y);
// A row of decorative balls, for menus.
void paintBallGarland(cairo_t* cr, double x, double y, double spacing, double radius, int count, int firstKind);

// Pseudo-random number in [0, 1) from an index and a salt; the art is the same on every build.
double hashUnit(unsigned index, unsigned salt);

}  // namespace artgen
