// The animated interface sprites: the decorative dragons (seen from above,
// heading up the picture, beating their wings) and the drawn mouse cursor,
// whose pointer tip sits at the frame's centre because the game draws the
// sprite centred on the pointer.
#include <cmath>

#include "art_context.h"
#include "sheet.h"

namespace artgen {

namespace {

// dragon() and wing() draw in fixed coordinates centred on x = 32, half of this, and never read
// the constant. cursor() does work out its position from its own size.
constexpr int kDragonPx = 64;
constexpr int kDragonFrames = 16;  // one wing beat
constexpr int kCursorPx = 64;
constexpr int kCursorFrames = 4;

struct DragonColours {
  unsigned body, belly, wing, ridge;
};

// The index here is also the sprite group number, so an entry inserted in the middle renumbers
// those after it.
constexpr DragonColours kDragons[] = {
    {0x2f9e5a, 0x9be07a, 0x5fd08a, 0xffd35a},  // emerald
    {0xc0303a, 0xff9a6a, 0xe86060, 0xffd35a},  // crimson
    {0x2f5fc8, 0x8ad0ff, 0x5a8ef0, 0xfff0a8},  // sapphire
    {0xc89020, 0xfff0a0, 0xf0c050, 0xffffff},  // gold
};

// Strokes the path already on the context and clears it, so callers fill with
// cairo_fill_preserve() first and begin a new path afterwards.
void outline(cairo_t* cr, double width) {
  cairo_set_source_rgba(cr, 0.05, 0.04, 0.08, 0.9);
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// A bat-like wing seen from above: an arm from the shoulder to the wrist,
// three fingers fanning back from it, membrane scalloped between them.
void wing(cairo_t* cr, int side, double span, double lift, const DragonColours& c) {
  // side is -1 or 1 and mirrors every x about 32; span stretches the wing sideways and lift moves
  // the wrist and the first two tips up the picture. On the right at full span the outermost tip
  // reaches 32 + 9 + 21 = 62, just inside the 64-pixel frame; at span 0.3 it draws in to 47.3.
  const double sx = 32 + side * 3.5, sy = 25;
  const double wx = 32 + side * (7 + 13 * span), wy = 18 - 5 * lift;
  const double tips[3][2] = {{32 + side * (9 + 21 * span), 23 - 4 * lift},
                             {32 + side * (7 + 16 * span), 33 - 2 * lift},
                             {32 + side * (5 + 8 * span), 39}};
  cairo_move_to(cr, sx, sy);
  cairo_line_to(cr, wx, wy);
  cairo_line_to(cr, tips[0][0], tips[0][1]);
  double px = tips[0][0], py = tips[0][1];
  for (int i = 1; i < 3; ++i) {
    const double nx = tips[i][0], ny = tips[i][1];
    // Both control points are the midpoint of two neighbouring tips, pulled 2.5 towards the body
    // and 1.5 up. On the right wing at span 1 and lift 0, tips (62, 23) and (55, 33) give (56,
    // 26.5).
    const double mx = (px + nx) / 2 - side * 2.5, my = (py + ny) / 2 - 1.5;  // the scallop dips in
    cairo_curve_to(cr, mx, my, mx, my, nx, ny);
    px = nx;
    py = ny;
  }
  cairo_curve_to(cr, 32 + side * 5, 37, 32 + side * 4, 35, 32 + side * 3, 33);
  cairo_close_path(cr);
  const Rgba membrane = rgb(c.wing);
  cairo_set_source_rgba(cr, membrane.r, membrane.g, membrane.b, 0.9);
  cairo_fill_preserve(cr);
  outline(cr, 1.1);
  const Rgba bone = darker(rgb(c.body), 0.3);
  setColor(cr, bone);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 1.8);
  cairo_move_to(cr, sx, sy);
  cairo_line_to(cr, wx, wy);
  cairo_stroke(cr);
  cairo_set_line_width(cr, 1.0);
  for (const auto& tip : tips) {
    cairo_move_to(cr, wx, wy);
    cairo_line_to(cr, tip[0], tip[1]);
    cairo_stroke(cr);
  }
  cairo_arc(cr, wx, wy, 1.3, 0, 2 * M_PI);  // claw at the wrist
  setColor(cr, rgb(c.ridge));
  cairo_fill(cr);
}

void dragon(cairo_t* cr, const DragonColours& c, double phase) {
  // Cosine drives the span and sine the lift, a quarter beat apart: phase 0 is fully spread with
  // lift 0, 0.25 is raised at span 0.65, 0.5 is folded to 0.3 and 0.75 is lowered at 0.65. The
  // tail's extra 1.0 radian keeps it out of step with the wings.
  const double beat = std::cos(phase * 2 * M_PI);
  const double span = 0.3 + 0.7 * (0.5 + 0.5 * beat);
  const double lift = std::sin(phase * 2 * M_PI);
  const double sway = std::sin(phase * 2 * M_PI + 1.0) * 3;
  const Rgba body = rgb(c.body);

  // Tail, swaying behind, with a spade at its end.
  cairo_move_to(cr, 30, 36);
  cairo_curve_to(cr, 30, 46, 32 - sway, 50, 32 + sway, 58);
  cairo_curve_to(cr, 33 - sway, 50, 34, 46, 34, 36);
  cairo_close_path(cr);
  setColor(cr, body);
  cairo_fill_preserve(cr);
  outline(cr, 1);
  polygon(cr, 32 + sway, 58.2, 3.4, 4, 0);
  setColor(cr, rgb(c.ridge));
  cairo_fill_preserve(cr);
  outline(cr, 0.8);

  // The wings go on after the tail and before the body, whose ellipse then covers the shoulder
  // ends at x = 28.5 and 35.5 and the root of the tail.
  wing(cr, -1, span, lift, c);
  wing(cr, 1, span, lift, c);

  // Body.
  cairo_save(cr);
  cairo_translate(cr, 32, 29);
  cairo_scale(cr, 0.55, 1.0);
  cairo_arc(cr, 0, 0, 9.5, 0, 2 * M_PI);
  // The path survives the restore and only the scaling goes. The circle stays an ellipse with
  // half-axes of about 5.2 and 9.5, while the gradient and outline below use plain frame units, so
  // the line keeps an even width.
  cairo_restore(cr);
  cairo_pattern_t* shade = cairo_pattern_create_linear(26, 0, 38, 0);
  const Rgba dark = darker(body, 0.35), belly = rgb(c.belly);
  cairo_pattern_add_color_stop_rgb(shade, 0, dark.r, dark.g, dark.b);
  cairo_pattern_add_color_stop_rgb(shade, 0.5, belly.r, belly.g, belly.b);
  cairo_pattern_add_color_stop_rgb(shade, 1, dark.r, dark.g, dark.b);
  cairo_set_source(cr, shade);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(shade);
  outline(cr, 1.1);

  // Neck and head, pointing up the picture.
  cairo_rectangle(cr, 30.2, 14, 3.6, 8);
  setColor(cr, body);
  cairo_fill(cr);
  // The horns are stroked before the head so that the head covers their roots.
  for (int side = -1; side <= 1; side += 2) {  // horns swept back
    cairo_move_to(cr, 32 + side * 2.5, 11);
    cairo_line_to(cr, 32 + side * 5.5, 16.5);
    setColor(cr, rgb(c.ridge));
    cairo_set_line_width(cr, 1.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
  }
  cairo_move_to(cr, 32, 3.5);  // snout
  cairo_curve_to(cr, 35.5, 5, 36.5, 11, 35, 15);
  cairo_curve_to(cr, 33.5, 16.5, 30.5, 16.5, 29, 15);
  cairo_curve_to(cr, 27.5, 11, 28.5, 5, 32, 3.5);
  cairo_close_path(cr);
  setColor(cr, body);
  cairo_fill_preserve(cr);
  outline(cr, 1.1);
  for (int side = -1; side <= 1; side += 2) {
    cairo_arc(cr, 32 + side * 2.1, 9.5, 1.1, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 0.95, 0.4, 1);
    cairo_fill(cr);
  }
  for (int i = 0; i < 5; ++i) {  // ridge along the back
    cairo_arc(cr, 32, 18 + i * 4.5, 0.9, 0, 2 * M_PI);
    setColor(cr, rgb(c.ridge));
    cairo_fill(cr);
  }
}

void cursor(cairo_t* cr, int frame) {
  const double tx = kCursorPx / 2.0, ty = kCursorPx / 2.0;  // the pointer's hot spot
  cairo_move_to(cr, tx, ty);
  cairo_line_to(cr, tx, ty + 22);
  cairo_line_to(cr, tx + 5.5, ty + 17);
  cairo_line_to(cr, tx + 9.5, ty + 26);
  cairo_line_to(cr, tx + 13, ty + 24.5);
  cairo_line_to(cr, tx + 9, ty + 15.5);
  cairo_line_to(cr, tx + 16, ty + 15.5);
  cairo_close_path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_source_rgba(cr, 0.1, 0.05, 0.0, 1);
  cairo_set_line_width(cr, 2.5);
  // The rim is stroked first and the gold fill then covers its inner half, leaving about 1.25 of
  // the 2.5 pixels showing around the pointer.
  cairo_stroke_preserve(cr);
  cairo_pattern_t* gold = cairo_pattern_create_linear(tx, ty, tx + 14, ty + 24);
  cairo_pattern_add_color_stop_rgb(gold, 0, 1.0, 0.97, 0.78);
  cairo_pattern_add_color_stop_rgb(gold, 0.5, 1.0, 0.8, 0.3);
  cairo_pattern_add_color_stop_rgb(gold, 1, 0.75, 0.5, 0.1);
  cairo_set_source(cr, gold);
  cairo_fill(cr);
  cairo_pattern_destroy(gold);
  // A twinkle at the tip, growing and shrinking over the loop.
  const double size = 3 + 2.5 * std::sin(frame * M_PI / kCursorFrames);
  // size runs 3, 4.8, 5.5, 4.8 over the four frames; the half sine would be back at 3 on a fifth,
  // where the loop restarts.
  glow(cr, tx, ty, size * 1.8, rgb(0x9ff8ff), 0.55);
  star(cr, tx, ty, size, size * 0.18, 4, frame * M_PI / 8);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
  cairo_fill(cr);
}

}  // namespace

void makeCreatures(const ArtContext& ctx) {
  constexpr int groups = static_cast<int>(sizeof kDragons / sizeof kDragons[0]);
  auto dragons = drawSheet(groups, kDragonFrames, kDragonPx, kDragonPx, [](cairo_t* cr, int group, int frame) {
    // Dividing by the frame count, not by one less, keeps phase below 1: frame 15 gets 0.9375, and
    // a phase of 1 would only repeat frame 0.
    dragon(cr, kDragons[group], frame / static_cast<double>(kDragonFrames));
  });
  ctx.tree.writeSheetSprite("mui/dragon.spr", *dragons, "mui/dragon.tga", groups, kDragonFrames, false);

  auto pointer = drawSheet(1, kCursorFrames, kCursorPx, kCursorPx,
                           [](cairo_t* cr, int, int frame) { cursor(cr, frame); });
  ctx.tree.writeSheetSprite("mui/cursor.spr", *pointer, "mui/cursor.tga", 1, kCursorFrames, false);
}

}  // namespace artgen
