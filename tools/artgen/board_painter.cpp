/*
 * Builds balls and cell tiles as stacks of translucent cairo layers, drawn back to front. A ball
 * goes from paintBall to one of four painters; each lays down ballBody first, then its own emblem,
 * and gloss last so that the highlight lies over the rest. The path helpers only append to the
 * current path, and the caller paints it, usually by stroking a rim with the preserve call and
 * then filling over it. The shared state is the cairo context: its path, source, line settings and
 * clip. Sizes are fractions of the radius, with pixel floors that keep thin lines visible on small
 * sprites.
 */
#include "board_painter.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

struct BallStyle {
  unsigned hex;
  const char* name;
};

// The index is the ball kind, so the order must match both the constants in the header and the
// cases of symbolPath. The joker's white is what ballColour reports for it; jokerBall itself
// starts from a grey body and paints wedges over it.
constexpr BallStyle kStyles[kBallKinds] = {
    {0xe23838, "red"},     {0xf5821f, "orange"}, {0xf7d038, "yellow"},   {0xa6e22e, "lime"},
    {0x1f9e4a, "green"},   {0x1ec8d0, "cyan"},   {0x4ea8ff, "sky"},      {0x2a49d6, "blue"},
    {0x8d4ae0, "purple"},  {0xef5fb4, "pink"},   {0x9a6130, "brown"},    {0xe6eaf0, "white"},
    {0x3b3f4b, "charcoal"}, {0xffffff, "joker"}, {0x28306e, "colour strike"}, {0x2a1a14, "blast"},
};

// The weights add up to 1, so channels from 0 to 1 give a result from 0 to 1. Red comes to about
// 0.42 and yellow to about 0.79, on either side of the 0.62 limit in regularBall.
double luminance(const Rgba& c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }

// The symbol of each regular colour, drawn as a path around (0, 0) at size s
// (about the symbol's radius); returns true when the path is a stroke.
bool symbolPath(cairo_t* cr, int kind, double s) {
  // Y grows downwards, so negative y is the top of a symbol. Nothing is painted here: the path is
  // left in the context for regularBall. A kind without a case adds no path, and the caller's
  // stroke and fill then draw nothing.
  switch (kind) {
    case 0:  // heart
      cairo_move_to(cr, 0, s * 0.95);
      cairo_curve_to(cr, -s * 1.25, -s * 0.05, -s * 0.75, -s * 1.05, 0, -s * 0.45);
      cairo_curve_to(cr, s * 0.75, -s * 1.05, s * 1.25, -s * 0.05, 0, s * 0.95);
      cairo_close_path(cr);
      return false;
    case 1:  // triangle
      polygon(cr, 0, s * 0.12, s * 1.05, 3, 0);
      return false;
    case 2:  // five-pointed star
      star(cr, 0, s * 0.06, s * 1.1, s * 0.45, 5, 0);
      return false;
    // Both bars run in the same direction, so under cairo's default winding rule their overlap
    // stays filled instead of becoming a hole.
    case 3:  // plus
      cairo_rectangle(cr, -s * 0.3, -s * 0.95, s * 0.6, s * 1.9);
      cairo_rectangle(cr, -s * 0.95, -s * 0.3, s * 1.9, s * 0.6);
      return false;
    case 4:  // diamond
      polygon(cr, 0, 0, s * 1.05, 4, 0);
      return false;
    case 5:  // ring
      cairo_arc(cr, 0, 0, s * 0.72, 0, 2 * M_PI);
      return true;
    case 6:  // square
      cairo_rectangle(cr, -s * 0.72, -s * 0.72, s * 1.44, s * 1.44);
      return false;
    case 7: {  // crescent: the outer disc less an offset disc
      // The two circles cross at p1 and p2. With s = 1 the centres are d = 0.54 apart, the chord
      // through the crossings lies along = 0.54 from the origin, and spread is about 55 degrees.
      // The offset must stay between a - b = 0.17 and a + b = 1.73, or the circles do not cross
      // and the square root has no real value.
      const double a = s * 0.95, b = s * 0.78, bx = s * 0.45, by = -s * 0.3;
      const double d = std::hypot(bx, by), along = (d * d + a * a - b * b) / (2 * d);
      const double towards = std::atan2(by, bx), spread = std::atan2(std::sqrt(a * a - along * along), along);
      const double p1x = a * std::cos(towards + spread), p1y = a * std::sin(towards + spread);
      const double p2x = a * std::cos(towards - spread), p2y = a * std::sin(towards - spread);
      cairo_new_sub_path(cr);
      // Takes the long way round the outer disc, from about 21 to 271 degrees, away from the bite
      // at the upper right. The negative arc then returns from p2 to p1 along the near side of the
      // offset disc, which makes the hollow edge.
      cairo_arc(cr, 0, 0, a, towards + spread, towards - spread + 2 * M_PI);
      cairo_arc_negative(cr, bx, by, b, std::atan2(p2y - by, p2x - bx), std::atan2(p1y - by, p1x - bx));
      cairo_close_path(cr);
      return false;
    }
    case 8: {  // saltire
      cairo_save(cr);
      cairo_rotate(cr, M_PI / 4);
      cairo_rectangle(cr, -s * 0.28, -s * 1.0, s * 0.56, s * 2.0);
      cairo_rectangle(cr, -s * 1.0, -s * 0.28, s * 2.0, s * 0.56);
      // Undoes the rotation but keeps the path: cairo stores points already transformed, and the
      // path is not part of the saved state. The caller therefore strokes a tilted cross with an
      // untilted context.
      cairo_restore(cr);
      return false;
    }
    case 9:  // hourglass
      cairo_move_to(cr, -s * 0.8, -s * 0.95);
      cairo_line_to(cr, s * 0.8, -s * 0.95);
      cairo_line_to(cr, s * 0.12, 0);
      cairo_line_to(cr, s * 0.8, s * 0.95);
      cairo_line_to(cr, -s * 0.8, s * 0.95);
      cairo_line_to(cr, -s * 0.12, 0);
      cairo_close_path(cr);
      return false;
    case 10:  // three bars
      // Bars 0.38 s high with centres 0.62 s apart leave gaps of 0.24 s. The rim stroke eats into
      // those gaps, so thicker bars would soon merge at small sizes.
      for (int i = -1; i <= 1; ++i) cairo_rectangle(cr, -s * 0.85, i * s * 0.62 - s * 0.19, s * 1.7, s * 0.38);
      return false;
    case 11:  // drop
      cairo_move_to(cr, 0, -s * 1.05);
      cairo_curve_to(cr, s * 0.35, -s * 0.45, s * 0.85, 0, s * 0.8, s * 0.35);
      // With y downwards, 0 to pi is the lower half circle. It starts at (0.8 s, 0.35 s), exactly
      // where the first curve ended, and finishes where the second one begins, so the outline has
      // no step.
      cairo_arc(cr, 0, s * 0.35, s * 0.8, 0, M_PI);
      cairo_curve_to(cr, -s * 0.85, 0, -s * 0.35, -s * 0.45, 0, -s * 1.05);
      cairo_close_path(cr);
      return false;
    case 12:  // four dots
      for (int i = 0; i < 4; ++i) {
        // The low bit of i picks the column and the high bit the row, giving centres at plus or
        // minus 0.48 s. Without the new sub-path below, cairo would join each dot to the previous
        // one with a line.
        const double dx = (i % 2 ? 1 : -1) * s * 0.48, dy = (i / 2 ? 1 : -1) * s * 0.48;
        cairo_new_sub_path(cr);
        cairo_arc(cr, dx, dy, s * 0.32, 0, 2 * M_PI);
      }
      return false;
    default:
      return false;
  }
}

// Paints four layers: shadow, shaded sphere, bounced light, outline. The shadow is offset and
// larger than the ball, and reaches about 1.22 r from the centre, so a frame that is to hold it
// whole needs that much room.
void ballBody(cairo_t* cr, double cx, double cy, double r, const Rgba& base) {
  // Drop shadow under the ball.
  cairo_pattern_t* shadow = cairo_pattern_create_radial(cx + r * 0.08, cy + r * 0.14, r * 0.7, cx + r * 0.08,
                                                        cy + r * 0.14, r * 1.06);
  cairo_pattern_add_color_stop_rgba(shadow, 0, 0, 0, 0.05, 0.45);
  cairo_pattern_add_color_stop_rgba(shadow, 1, 0, 0, 0.05, 0);
  cairo_set_source(cr, shadow);
  cairo_arc(cr, cx + r * 0.08, cy + r * 0.14, r * 1.06, 0, 2 * M_PI);
  cairo_fill(cr);
  // Drops only this function's reference. The context holds its own for as long as the pattern is
  // its source, which is why destroying right after use works throughout the file.
  cairo_pattern_destroy(shadow);

  const Rgba light = lighter(base, 0.55);
  const Rgba dark = darker(base, 0.55);
  // The small inner circle sits up and to the left of the centre, which moves the brightest spot
  // there. It must stay inside the outer circle for the gradient to cover the whole ball: 0.53 r
  // of offset plus 0.05 r is well below 1.02 r.
  cairo_pattern_t* body = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.05, cx, cy, r * 1.02);
  cairo_pattern_add_color_stop_rgb(body, 0, light.r, light.g, light.b);
  cairo_pattern_add_color_stop_rgb(body, 0.45, base.r, base.g, base.b);
  cairo_pattern_add_color_stop_rgb(body, 1, dark.r, dark.g, dark.b);
  cairo_set_source(cr, body);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(body);

  // Light bounced up from the board along the lower rim.
  cairo_save(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  // The bounce is laid on with cairo_paint, which covers everything inside the clip, so without
  // this the light would spill onto the background below the ball. Its centre lies outside the
  // ball at 1.3 r down, and only the lower part of the sphere is reached.
  cairo_clip(cr);
  cairo_pattern_t* bounce = cairo_pattern_create_radial(cx + r * 0.2, cy + r * 1.3, r * 0.2, cx + r * 0.2,
                                                        cy + r * 1.3, r * 0.95);
  const Rgba glowColour = lighter(base, 0.35);
  cairo_pattern_add_color_stop_rgba(bounce, 0, glowColour.r, glowColour.g, glowColour.b, 0.55);
  cairo_pattern_add_color_stop_rgba(bounce, 1, glowColour.r, glowColour.g, glowColour.b, 0);
  cairo_set_source(cr, bounce);
  cairo_paint(cr);
  cairo_pattern_destroy(bounce);
  cairo_restore(cr);

  // The inset of 0.4 is half the narrowest line of 0.8, so on small balls the outline ends at r.
  cairo_arc(cr, cx, cy, r - 0.4, 0, 2 * M_PI);
  setColor(cr, darker(base, 0.7), 0.7);
  cairo_set_line_width(cr, std::max(0.8, r * 0.06));
  cairo_stroke(cr);
}

// Draws a squashed highlight that sways and brightens with the phase, then a star on top of it.
// Both depend on sine and cosine of a full turn, so phase 0 and phase 1 give the same picture. The
// strength runs from 0.68 to 0.92.
void gloss(cairo_t* cr, double cx, double cy, double r, double phase) {
  const double sway = std::cos(phase * 2 * M_PI) * r * 0.05;
  const double hx = cx - r * 0.3 + sway, hy = cy - r * 0.45;
  cairo_save(cr);
  cairo_translate(cr, hx, hy);
  // Flattens the round gradient into an ellipse. Gradient and arc are both built after the scale,
  // so they keep the same shape.
  cairo_scale(cr, 1.0, 0.62);
  cairo_pattern_t* shine = cairo_pattern_create_radial(0, 0, 0, 0, 0, r * 0.52);
  const double strength = 0.8 + 0.12 * std::cos(phase * 2 * M_PI);
  cairo_pattern_add_color_stop_rgba(shine, 0, 1, 1, 1, strength);
  cairo_pattern_add_color_stop_rgba(shine, 0.6, 1, 1, 1, strength * 0.35);
  cairo_pattern_add_color_stop_rgba(shine, 1, 1, 1, 1, 0);
  cairo_set_source(cr, shine);
  cairo_arc(cr, 0, 0, r * 0.52, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(shine);
  cairo_restore(cr);
  // A small twinkle rises and fades once per loop on the highlight.
  const double twinkle = std::max(0.0, std::sin(phase * 2 * M_PI));
  // The sine is positive only in the first half of the loop, so the star is absent in the second
  // half. At phase 0.25 it is largest, with points of 0.42 r. The threshold skips stars too faint
  // to matter.
  if (twinkle > 0.05) {
    cairo_save(cr);
    star(cr, hx - r * 0.08, hy - r * 0.02, r * 0.34 * twinkle + r * 0.08, r * 0.06, 4, phase * M_PI / 2);
    // A faint blue rim keeps the twinkle visible on the white ball too.
    cairo_set_source_rgba(cr, 0.1, 0.25, 0.6, 0.45 * twinkle);
    cairo_set_line_width(cr, std::max(0.6, r * 0.05));
    cairo_stroke_preserve(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95 * twinkle);
    cairo_fill(cr);
    cairo_restore(cr);
  }
}

// Expects a kind with a symbol, 0 to 12. Another kind that reaches this point gets the red of
// entry 0 from ballColour and no symbol.
void regularBall(cairo_t* cr, double cx, double cy, double r, int kind, double phase) {
  const Rgba base = ballColour(kind);
  ballBody(cr, cx, cy, r, base);
  // Lime, yellow and white pass the limit and get a dark symbol with a pale rim; the other regular
  // colours get a white symbol with a dark rim. A new colour near 0.62 may flip sides after a
  // small change.
  const bool lightBall = luminance(base) > 0.62;
  const Rgba ink = lightBall ? darker(base, 0.72) : Rgba{1, 1, 1, 0.95};
  const Rgba rim = lightBall ? lighter(base, 0.6) : darker(base, 0.6);
  cairo_save(cr);
  cairo_translate(cr, cx, cy + r * 0.06);
  const double s = r * 0.5;
  const bool stroke = symbolPath(cr, kind, s);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // The ring is a line, so its rim is a wider line underneath. At r = 20 the rim is 6.8 wide and
  // the ink 5, which leaves 0.9 showing on either side.
  if (stroke) {
    setColor(cr, rim, 0.8);
    cairo_set_line_width(cr, s * 0.5 + std::max(1.0, r * 0.09));
    cairo_stroke_preserve(cr);
    setColor(cr, ink);
    cairo_set_line_width(cr, s * 0.5);
    cairo_stroke(cr);
  } else {
    // The stroke is centred on the outline, and the fill that follows covers its inner half. It
    // also hides the lines where the bars of a cross overlap, so filling first would leave them
    // visible.
    setColor(cr, rim, 0.75);
    cairo_set_line_width(cr, std::max(1.0, r * 0.11));
    cairo_stroke_preserve(cr);
    setColor(cr, ink);
    cairo_fill(cr);
  }
  cairo_restore(cr);
  gloss(cr, cx, cy, r, phase);
}

// Expects an empty path, since cairo_arc would otherwise draw a line from the current point. The
// inset is at least half the line width, which keeps the rim within r at any size.
void goldRim(cairo_t* cr, double cx, double cy, double r) {
  cairo_arc(cr, cx, cy, r - std::max(0.7, r * 0.05), 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 1.0, 0.84, 0.35, 0.95);
  cairo_set_line_width(cr, std::max(1.2, r * 0.1));
  cairo_stroke(cr);
}

// The grey body supplies the shadow and the outline. The wedges are cut off at 0.94 r, so a narrow
// ring of that body stays visible until the gold rim goes over it.
void jokerBall(cairo_t* cr, double cx, double cy, double r, double phase) {
  ballBody(cr, cx, cy, r, rgb(0x8080a0));
  static const unsigned kRainbow[6] = {0xff4040, 0xffa020, 0xffe040, 0x40d060, 0x40a0ff, 0xb060ff};
  const double turn = phase * 2 * M_PI / 6;  // one wedge per loop: seamless
  cairo_save(cr);
  cairo_arc(cr, cx, cy, r * 0.94, 0, 2 * M_PI);
  cairo_clip(cr);
  for (int i = 0; i < 6; ++i) {
    const double a0 = turn + i * M_PI / 3, a1 = a0 + M_PI / 3;
    cairo_move_to(cr, cx, cy);
    cairo_arc(cr, cx, cy, r, a0, a1);
    cairo_close_path(cr);
    setColor(cr, rgb(kRainbow[i]), 0.92);
    cairo_fill(cr);
  }
  // The wedges are flat colours; this gradient gives them back the roundness of a sphere, white at
  // the upper left, clear at 0.55 and dark at the edge. It relies on the clip set above.
  cairo_pattern_t* shade = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.1, cx, cy, r);
  cairo_pattern_add_color_stop_rgba(shade, 0, 1, 1, 1, 0.35);
  cairo_pattern_add_color_stop_rgba(shade, 0.55, 1, 1, 1, 0);
  cairo_pattern_add_color_stop_rgba(shade, 1, 0, 0, 0.1, 0.55);
  cairo_set_source(cr, shade);
  cairo_paint(cr);
  cairo_pattern_destroy(shade);
  cairo_restore(cr);
  star(cr, cx, cy + r * 0.04, r * 0.55, r * 0.24, 5, 0);
  cairo_set_source_rgba(cr, 0.15, 0.1, 0.3, 0.85);
  cairo_set_line_width(cr, std::max(1.0, r * 0.1));
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 1);
  cairo_fill(cr);
  goldRim(cr, cx, cy, r);
  gloss(cr, cx, cy, r, phase);
}

// Six corners, running from s above the centre to s below it. The path is left for the caller to
// stroke and fill.
void boltPath(cairo_t* cr, double cx, double cy, double s) {
  cairo_move_to(cr, cx + s * 0.25, cy - s * 1.0);
  cairo_line_to(cr, cx - s * 0.55, cy + s * 0.12);
  cairo_line_to(cr, cx - s * 0.02, cy + s * 0.12);
  cairo_line_to(cr, cx - s * 0.3, cy + s * 1.0);
  cairo_line_to(cr, cx + s * 0.58, cy - s * 0.2);
  cairo_line_to(cr, cx + s * 0.05, cy - s * 0.2);
  cairo_close_path(cr);
}

void colourStrikeBall(cairo_t* cr, double cx, double cy, double r, double phase) {
  ballBody(cr, cx, cy, r, ballColour(kColourStrike));
  // Turns the sine into 0 to 1, starting at 0.5. The glow then has a radius of 0.75 r to 0.95 r
  // and stays inside the ball.
  const double pulse = 0.5 + 0.5 * std::sin(phase * 2 * M_PI);
  glow(cr, cx, cy, r * (0.75 + 0.2 * pulse), rgb(0x60e8ff), 0.55 + 0.35 * pulse);
  boltPath(cr, cx, cy, r * 0.72);
  cairo_set_source_rgba(cr, 0.05, 0.1, 0.35, 0.9);
  cairo_set_line_width(cr, std::max(1.0, r * 0.1));
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
  cairo_set_source_rgba(cr, 0.92, 0.99, 1, 1);
  cairo_fill(cr);
  goldRim(cr, cx, cy, r);
  gloss(cr, cx, cy, r, phase);
}

void blastBall(cairo_t* cr, double cx, double cy, double r, double phase) {
  ballBody(cr, cx, cy, r, ballColour(kBlast));
  const double pulse = 0.5 + 0.5 * std::sin(phase * 2 * M_PI);
  glow(cr, cx, cy, r * (0.8 + 0.15 * pulse), rgb(0xff7a1a), 0.7 + 0.3 * pulse);
  // Over one loop the star turns by 45 degrees, the distance between two of its eight points, so
  // it ends on the shape it began with. Another number of points needs another angle.
  star(cr, cx, cy, r * (0.66 + 0.06 * pulse), r * 0.28, 8, phase * M_PI / 4);
  cairo_set_source_rgba(cr, 0.35, 0.08, 0.0, 0.9);
  cairo_set_line_width(cr, std::max(1.0, r * 0.08));
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
  cairo_set_source_rgba(cr, 1.0, 0.93, 0.55, 1);
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, r * 0.16, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 1, 1, 1, 1);
  cairo_fill(cr);
  goldRim(cr, cx, cy, r);
  gloss(cr, cx, cy, r, phase);
}

}  // namespace

// A kind out of range falls back to entry 0, so this and ballColourName answer red rather than
// reading past the table. The name is a string constant that callers must not free.
Rgba ballColour(int kind) { return rgb(kStyles[(kind >= 0 && kind < kBallKinds) ? kind : 0].hex); }
const char* ballColourName(int kind) { return kStyles[(kind >= 0 && kind < kBallKinds) ? kind : 0].name; }

// Saves and restores around the painters because they leave their own line width, line join and
// source behind.
void paintBall(cairo_t* cr, double cx, double cy, double radius, int kind, double phase) {
  cairo_save(cr);
  if (kind == kJoker) {
    jokerBall(cr, cx, cy, radius, phase);
  } else if (kind == kColourStrike) {
    colourStrikeBall(cr, cx, cy, radius, phase);
  } else if (kind == kBlast) {
    blastBall(cr, cx, cy, radius, phase);
  } else {
    regularBall(cr, cx, cy, radius, kind, phase);
  }
  cairo_restore(cr);
}

// Meant to go over a ball already painted with the same centre and radius; it draws no ball
// itself.
void paintBallLock(cairo_t* cr, double cx, double cy, double r) {
  cairo_save(cr);
  // Two iron bands across the ball.
  cairo_arc(cr, cx, cy, r * 0.98, 0, 2 * M_PI);
  cairo_clip(cr);
  // The two passes tilt one bar by -45 and +45 degrees. Each bar is 2.4 r long, more than the
  // diameter, and the clip trims its ends to the ball.
  for (int i = -1; i <= 1; i += 2) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, i * M_PI / 4);
    cairo_rectangle(cr, -r * 1.2, -r * 0.09, r * 2.4, r * 0.18);
    cairo_set_source_rgba(cr, 0.75, 0.78, 0.85, 0.8);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.1, 0.1, 0.15, 0.8);
    cairo_set_line_width(cr, std::max(0.6, r * 0.04));
    cairo_stroke(cr);
    cairo_restore(cr);
  }
  // The ring reaches 1.02 r and would lose its outer part to the clip at 0.98 r. The final restore
  // brings back the clip the caller had.
  cairo_reset_clip(cr);
  cairo_arc(cr, cx, cy, r * 0.97, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 0.82, 0.85, 0.92, 0.9);
  cairo_set_line_width(cr, std::max(1.0, r * 0.1));
  cairo_stroke(cr);
  // The padlock sits on the lower right of the ball.
  const double px = cx + r * 0.42, py = cy + r * 0.42, s = r * 0.5;
  // From pi to 2 pi is the upper half circle, the shackle. It comes before the lock body, which
  // then covers its lower ends.
  cairo_arc(cr, px, py - s * 0.35, s * 0.42, M_PI, 2 * M_PI);
  cairo_set_source_rgba(cr, 0.85, 0.87, 0.92, 1);
  cairo_set_line_width(cr, std::max(1.2, s * 0.22));
  cairo_stroke(cr);
  roundedRect(cr, px - s * 0.62, py - s * 0.38, s * 1.24, s * 0.98, s * 0.18);
  cairo_pattern_t* body = cairo_pattern_create_linear(0, py - s * 0.4, 0, py + s * 0.6);
  cairo_pattern_add_color_stop_rgb(body, 0, 1.0, 0.88, 0.45);
  cairo_pattern_add_color_stop_rgb(body, 1, 0.72, 0.48, 0.1);
  cairo_set_source(cr, body);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(body);
  cairo_set_source_rgba(cr, 0.25, 0.14, 0.0, 1);
  cairo_set_line_width(cr, std::max(0.8, s * 0.1));
  cairo_stroke(cr);
  cairo_arc(cr, px, py + s * 0.05, s * 0.13, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 0.25, 0.14, 0.0, 1);
  cairo_fill(cr);
  cairo_restore(cr);
}

void hexPath(cairo_t* cr, double cx, double cy, double r) { polygon(cr, cx, cy, r, 6, 0); }

namespace {

struct CellLook {
  unsigned top, bottom, edge;
};

// The unused state shares the default colours with unknown values, so no state is left without a
// look.
CellLook cellLook(int state) {
  switch (state) {
    case kCellDirty: return {0x5b4a32, 0x3a2e1e, 0x1e160c};
    case kCellWorn: return {0x5d6b7c, 0x3d4858, 0x1c2430};
    case kCellClean: return {0x3fd6e0, 0x1a7fa8, 0x0c3550};
    case kCellLocked: return {0x7a3030, 0x4a1a1e, 0x200808};
    default: return {0x56616e, 0x3a4350, 0x1c2430};
  }
}

// Deterministic speckle positions so every build draws the same grime.
double speckle(int i, int salt) {
  // Unsigned arithmetic wraps, so the hash is the same on each run. The result is in steps of
  // 1/10000 from 0 to 0.9999. The salt separates the uses: 1 to 3 place the blotches, 4 to 6 the
  // scratches and 7 to 8 the stains. Changing a salt or a constant moves the marks on the tiles.
  unsigned v = static_cast<unsigned>(i * 2654435761u + salt * 40503u);
  v ^= v >> 13;
  v *= 0x5bd1e995u;
  v ^= v >> 15;
  return (v % 10000) / 10000.0;
}

}  // namespace

// Fills the hexagon, clips to it for the decoration of the state, then lifts the clip for the
// bevel and the outline. An unknown state gets the default colours and no decoration.
void paintCell(cairo_t* cr, double cx, double cy, double r, int state) {
  const CellLook look = cellLook(state);
  cairo_save(cr);
  hexPath(cr, cx, cy, r);
  cairo_pattern_t* fill = cairo_pattern_create_linear(cx - r * 0.5, cy - r, cx + r * 0.5, cy + r);
  const Rgba top = rgb(look.top), bottom = rgb(look.bottom);
  cairo_pattern_add_color_stop_rgb(fill, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(fill, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, fill);
  // Keeps the path so that the same hexagon can become the clip; cairo_clip then uses it up, and
  // the decoration starts with an empty path.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(fill);
  cairo_clip(cr);

  if (state == kCellDirty) {
    for (int i = 0; i < 14; ++i) {  // grime blotches and moss
      // Subtracting 0.5 centres the spread: x stays within 0.8 r of the centre. Blotches may cross
      // the border, where the clip cuts them. Every third one, five of the fourteen, is moss.
      const double x = cx + (speckle(i, 1) - 0.5) * r * 1.6, y = cy + (speckle(i, 2) - 0.5) * r * 1.7;
      const double rad = r * (0.1 + 0.2 * speckle(i, 3));
      const bool moss = i % 3 == 0;
      cairo_arc(cr, x, y, rad, 0, 2 * M_PI);
      if (moss) {
        cairo_set_source_rgba(cr, 0.35, 0.42, 0.16, 0.55);
      } else {
        cairo_set_source_rgba(cr, 0.12, 0.08, 0.03, 0.5);
      }
      cairo_fill(cr);
    }
  } else if (state == kCellWorn || state == kCellUnused) {
    cairo_set_line_width(cr, std::max(0.6, r * 0.04));
    for (int i = 0; i < 5; ++i) {  // a few scratches
      const double x = cx + (speckle(i, 4) - 0.5) * r * 1.3, y = cy + (speckle(i, 5) - 0.5) * r * 1.3;
      // Half a turn covers all directions, as a scratch has no front end. Each one is 0.6 r long
      // around its midpoint.
      const double a = speckle(i, 6) * M_PI;
      cairo_move_to(cr, x - std::cos(a) * r * 0.3, y - std::sin(a) * r * 0.3);
      cairo_line_to(cr, x + std::cos(a) * r * 0.3, y + std::sin(a) * r * 0.3);
      cairo_set_source_rgba(cr, 0.1, 0.12, 0.16, 0.45);
      cairo_stroke(cr);
    }
    for (int i = 0; i < 4; ++i) {
      const double x = cx + (speckle(i, 7) - 0.5) * r * 1.4, y = cy + (speckle(i, 8) - 0.5) * r * 1.4;
      cairo_arc(cr, x, y, r * 0.12, 0, 2 * M_PI);
      cairo_set_source_rgba(cr, 0.2, 0.18, 0.14, 0.35);
      cairo_fill(cr);
    }
  } else if (state == kCellClean) {
    // Polished glass: a diagonal sheen band.
    cairo_move_to(cr, cx - r, cy - r * 0.1);
    // Both long sides of the band run at 45 degrees and are parallel. The corners lie outside the
    // hexagon, and the clip gives them their slanted ends.
    cairo_line_to(cr, cx - r * 0.1, cy - r);
    cairo_line_to(cr, cx + r * 0.25, cy - r);
    cairo_line_to(cr, cx - r, cy + r * 0.25);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.22);
    cairo_fill(cr);
    glow(cr, cx, cy, r * 0.9, rgb(0x9ff8ff), 0.25);
  } else if (state == kCellLocked) {
    cairo_set_line_width(cr, r * 0.16);
    // Seven stripes, 0.5 r apart, are drawn longer and wider than the tile so that they cover it
    // from edge to edge once clipped.
    for (int i = -3; i <= 3; ++i) {  // hazard stripes
      cairo_move_to(cr, cx + i * r * 0.5 - r, cy + r);
      cairo_line_to(cr, cx + i * r * 0.5 + r, cy - r);
      cairo_set_source_rgba(cr, 0.05, 0.0, 0.0, 0.3);
      cairo_stroke(cr);
    }
    for (int i = 0; i < 6; ++i) {  // rivets in the corners
      // Starts at the top corner and steps by 60 degrees, the same angles as the corners from
      // hexPath, so each rivet sits on the line to a corner.
      const double a = -M_PI / 2 + i * M_PI / 3;
      const double x = cx + std::cos(a) * r * 0.68, y = cy + std::sin(a) * r * 0.68;
      cairo_arc(cr, x, y, r * 0.09, 0, 2 * M_PI);
      cairo_set_source_rgba(cr, 0.85, 0.7, 0.45, 0.9);
      cairo_fill(cr);
    }
  }
  cairo_reset_clip(cr);

  // Bevel: light on the upper left edges, shade on the lower right.
  const double inset = std::max(1.0, r * 0.06);
  cairo_set_line_width(cr, inset * 1.4);
  for (int i = 0; i < 6; ++i) {
    const double a0 = -M_PI / 2 + i * M_PI / 3, a1 = a0 + M_PI / 3;
    const double mid = (a0 + a1) / 2;
    const double lit = -std::cos(mid + M_PI / 4);  // facing the upper left
    const double rr = r - inset;
    cairo_move_to(cr, cx + rr * std::cos(a0), cy + rr * std::sin(a0));
    cairo_line_to(cr, cx + rr * std::cos(a1), cy + rr * std::sin(a1));
    if (lit > 0) {
      cairo_set_source_rgba(cr, 1, 1, 1, 0.12 + 0.25 * lit * (state == kCellClean ? 1.4 : 1));
    } else {
      cairo_set_source_rgba(cr, 0, 0, 0, 0.15 - 0.3 * lit);
    }
    cairo_stroke(cr);
  }
  // Half a pixel inwards, so that the one-pixel line stays about within the tile and is not cut by
  // the frame of a sprite.
  hexPath(cr, cx, cy, r - 0.5);
  setColor(cr, rgb(look.edge), 0.9);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
  cairo_restore(cr);
}

}  // namespace artgen
