/*
 * Paints the scenery that screens are built on straight onto a caller's cairo context, back to
 * front, so the sky must come first: it covers everything already there. Panels, plaques, dividers
 * and tracks are then laid over it, each restoring the cairo state it changed, while the sky
 * leaves its last colour and line width set. The scatter in the sky comes from hashUnit alone,
 * with no stored generator state, so the same size and seed repeat the same picture.
 */
#include "backdrop.h"

#include <algorithm>
#include <cmath>

#include "board_painter.h"
#include "fonts.h"

namespace artgen {

// Mixes index and salt by unsigned arithmetic, which wraps by definition and so gives the same
// bits wherever unsigned has 32 bits. Changing a constant here moves every star and nebula.
double hashUnit(unsigned index, unsigned salt) {
  unsigned v = index * 2654435761u ^ (salt + 0x9e3779b9u + (index << 6) + (index >> 2));
  v ^= v >> 16;
  v *= 0x7feb352du;
  v ^= v >> 15;
  v *= 0x846ca68bu;
  v ^= v >> 16;
  // Keeping 24 bits and dividing by 2 to the 24th makes the largest result 16777215 / 16777216, so
  // 1 is never reached.
  return (v & 0xffffff) / static_cast<double>(0x1000000);
}

// Each property of a star or nebula has its own offset from the seed; sharing one would tie the
// two together, for instance putting all stars on a diagonal if x and y used the same salt.
void paintNightSky(cairo_t* cr, double w, double h, unsigned seed) {
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgb(sky, 0.0, 0.02, 0.03, 0.10);
  cairo_pattern_add_color_stop_rgb(sky, 0.45, 0.04, 0.10, 0.22);
  cairo_pattern_add_color_stop_rgb(sky, 1.0, 0.04, 0.22, 0.27);
  cairo_set_source(cr, sky);
  // This fills the whole clip area, not just w by h, which only set the scale of what is drawn.
  cairo_paint(cr);
  cairo_pattern_destroy(sky);

  static const unsigned kNebulae[] = {0x2a7f9a, 0x5a3a9a, 0x1f6f6a, 0x3a4fae};
  for (unsigned i = 0; i < 6; ++i) {
    const double x = hashUnit(i, seed + 11) * w, y = hashUnit(i, seed + 12) * h;
    glow(cr, x, y, (0.18 + 0.22 * hashUnit(i, seed + 13)) * w, rgb(kNebulae[i % 4]), 0.22);
  }

  // Faint hexagon lattice: the game's board, echoed in the sky.
  const double r = w / 24.0;
  cairo_set_line_width(cr, std::max(1.0, w / 1024.0));
  // Rows lie 1.5 r apart and odd rows shift by half a column, which makes the hexagons interlock.
  // Both loops run up to r past the far edge so that cells cut by it are still drawn.
  for (int row = 0; row * r * 1.5 < h + r; ++row) {
    for (int col = -1; col * r * std::sqrt(3.0) < w + r; ++col) {
      const double cx = col * r * std::sqrt(3.0) + (row % 2) * r * std::sqrt(3.0) / 2;
      const double cy = row * r * 1.5;
      hexPath(cr, cx, cy, r * 0.96);
      const double fade = 0.025 + 0.035 * (cy / h);
      cairo_set_source_rgba(cr, 0.5, 0.85, 0.9, fade);
      cairo_stroke(cr);
    }
  }

  // One star per 2500 square pixels: 1024 by 768 gives 314.
  const unsigned starCount = static_cast<unsigned>(w * h / 2500);
  for (unsigned i = 0; i < starCount; ++i) {
    const double x = hashUnit(i, seed + 1) * w, y = hashUnit(i, seed + 2) * h;
    const double b = hashUnit(i, seed + 3);
    // Squaring b keeps most stars small; at a width of 1024 the radius runs from 0.4 to 1.5. The
    // same b drives the opacity, so big stars are also bright, though less so towards the bottom:
    // 0.95 at the top against 0.65 for the largest b.
    const double size = (0.4 + 1.1 * b * b) * w / 1024.0;
    const double warm = hashUnit(i, seed + 4);
    cairo_arc(cr, x, y, size, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.85 + 0.15 * warm, 0.9, 1.0 - 0.2 * warm, 0.35 + 0.6 * b * (1 - 0.5 * y / h));
    cairo_fill(cr);
  }
  for (unsigned i = 0; i < 14; ++i) {  // a few bright stars with flares
    const double x = hashUnit(i, seed + 5) * w, y = hashUnit(i, seed + 6) * h * 0.7;
    const double s = (4 + 6 * hashUnit(i, seed + 7)) * w / 1024.0;
    glow(cr, x, y, s * 2.2, rgb(0xcfe8ff), 0.5);
    star(cr, x, y, s * 1.8, s * 0.12, 4, 0);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_fill(cr);
  }
}

void paintPanel(cairo_t* cr, double x, double y, double w, double h, double radius) {
  cairo_save(cr);
  // A soft shadow that follows the rounded frame: thin layers fading outwards,
  // reaching at most 7 pixels past the frame so that a picture with a margin of
  // 8 never cuts it off in a straight line.
  for (int i = 6; i >= 1; --i) {
    // The layers overlap, so the shadow is darkest at the frame, where six of them add up to about
    // 0.26 opacity. The extra 1 in y shifts it down: 5 pixels above the frame, 7 below.
    roundedRect(cr, x - i, y - i + 1, w + i * 2, h + i * 2, radius + i);
    cairo_set_source_rgba(cr, 0, 0, 0.02, 0.05);
    cairo_fill(cr);
  }
  roundedRect(cr, x, y, w, h, radius);
  cairo_pattern_t* fill = cairo_pattern_create_linear(0, y, 0, y + h);
  cairo_pattern_add_color_stop_rgba(fill, 0, 0.05, 0.11, 0.24, 0.9);
  cairo_pattern_add_color_stop_rgba(fill, 1, 0.03, 0.07, 0.16, 0.92);
  cairo_set_source(cr, fill);
  // The path is kept because the rim is stroked along the same outline further down.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(fill);
  cairo_pattern_t* rim = cairo_pattern_create_linear(0, y, 0, y + h);
  cairo_pattern_add_color_stop_rgb(rim, 0, 1.0, 0.88, 0.5);
  cairo_pattern_add_color_stop_rgb(rim, 0.5, 0.78, 0.56, 0.18);
  cairo_pattern_add_color_stop_rgb(rim, 1, 0.95, 0.78, 0.35);
  cairo_set_source(cr, rim);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  cairo_pattern_destroy(rim);
  // The inner line sits 6 pixels in, so its corners need a smaller radius to run alongside the
  // rim. The floor of 2 keeps the radius positive when the panel's own is 5 or less.
  roundedRect(cr, x + 6, y + 6, w - 12, h - 12, std::max(2.0, radius - 5));
  cairo_set_source_rgba(cr, 0.9, 0.72, 0.3, 0.45);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // Gold studs in the corners.
  const double inset = std::max(8.0, radius * 0.6);
  const double cx[4] = {x + inset, x + w - inset, x + inset, x + w - inset};
  const double cy[4] = {y + inset, y + inset, y + h - inset, y + h - inset};
  for (int i = 0; i < 4; ++i) {
    polygon(cr, cx[i], cy[i], 4, 4, 0);
    cairo_set_source_rgba(cr, 1.0, 0.85, 0.45, 0.9);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

// The corners scale with the height, 9 pixels for a height of 30. The shadow reaches 2 pixels past
// the right side and 3 past the bottom, so leave that much room.
void paintPlaque(cairo_t* cr, double x, double y, double w, double h) {
  cairo_save(cr);
  roundedRect(cr, x + 2, y + 3, w, h, h * 0.3);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
  cairo_fill(cr);
  roundedRect(cr, x, y, w, h, h * 0.3);
  cairo_pattern_t* fill = cairo_pattern_create_linear(0, y, 0, y + h);
  cairo_pattern_add_color_stop_rgba(fill, 0, 0.08, 0.16, 0.32, 0.95);
  cairo_pattern_add_color_stop_rgba(fill, 1, 0.02, 0.06, 0.14, 0.95);
  cairo_set_source(cr, fill);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(fill);
  cairo_set_source_rgba(cr, 0.92, 0.74, 0.32, 1);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void paintDivider(cairo_t* cr, double x1, double x2, double y) {
  cairo_save(cr);
  const double mid = (x1 + x2) / 2;
  // The gradient runs between the ends of the rule, transparent at both and opaque in the middle,
  // so the line fades out at any length.
  cairo_pattern_t* line = cairo_pattern_create_linear(x1, 0, x2, 0);
  cairo_pattern_add_color_stop_rgba(line, 0, 0.9, 0.72, 0.3, 0);
  cairo_pattern_add_color_stop_rgba(line, 0.5, 1.0, 0.85, 0.45, 1);
  cairo_pattern_add_color_stop_rgba(line, 1, 0.9, 0.72, 0.3, 0);
  cairo_set_source(cr, line);
  cairo_rectangle(cr, x1, y - 1, x2 - x1, 2);
  cairo_fill(cr);
  cairo_pattern_destroy(line);
  polygon(cr, mid, y, 6, 4, 0);
  cairo_set_source_rgba(cr, 1.0, 0.88, 0.5, 1);
  cairo_fill(cr);
  cairo_restore(cr);
}

void paintTitle(cairo_t* cr, const std::string& text, double cx, double y, double size) {
  // Drawn before the lettering so that it lies behind it. The centre is raised from the baseline
  // towards the middle of the letters: size 40 at y 100 puts it at 86.
  glow(cr, cx, y - size * 0.35, size * 2.6, rgb(0x3fc8d0), 0.12);
  drawGildedText(cr, Face::Serif, size, text, cx, y, Align::Center);
}

void paintTrack(cairo_t* cr, double x1, double x2, double y) {
  cairo_save(cr);
  // The groove extends 6 pixels past both ends: 100 to 200 is drawn as 94 to 206, before the
  // outline.
  roundedRect(cr, x1 - 6, y - 6, x2 - x1 + 12, 12, 6);
  cairo_set_source_rgba(cr, 0.0, 0.02, 0.06, 0.9);
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 0.92, 0.74, 0.32, 0.9);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  cairo_pattern_t* fill = cairo_pattern_create_linear(x1, 0, x2, 0);
  cairo_pattern_add_color_stop_rgba(fill, 0, 0.2, 0.8, 0.85, 0.25);
  cairo_pattern_add_color_stop_rgba(fill, 1, 0.2, 0.8, 0.85, 0.8);
  cairo_set_source(cr, fill);
  // A new path is needed, as the stroke above used up the old one. The strip goes 3 pixels beyond
  // the gradient at each end, where cairo carries on the end colours.
  roundedRect(cr, x1 - 3, y - 2, x2 - x1 + 6, 4, 2);
  cairo_fill(cr);
  cairo_pattern_destroy(fill);
  cairo_restore(cr);
}

void paintBallGarland(cairo_t* cr, double x, double y, double spacing, double radius, int count, int firstKind) {
  for (int i = 0; i < count; ++i) {
    // x is the centre of the first ball. Kinds wrap round after the last regular colour; firstKind
    // must not be negative, since the remainder would then be negative too.
    paintBall(cr, x + i * spacing, y, radius, (firstKind + i) % kRegularColours, 0.1);
  }
}

}  // namespace artgen
