// The game screen's pictures: the board background with its plaques and the
// streak meter's socket, the small map background, the level statistics
// panel, and the two dynamite pictures of the streak meter.
#include <cmath>

#include "art_context.h"
#include "backdrop.h"
#include "board_painter.h"
#include "emblem.h"
#include "fonts.h"

namespace artgen {

namespace {

constexpr double kScreenLeft = 112, kScreenTop = 212;
const Rgba kCaption = {0.95, 0.8, 0.45, 1};

void heart(cairo_t* cr, double cx, double cy, double s) {
  cairo_move_to(cr, cx, cy + s * 0.95);
  cairo_curve_to(cr, cx - s * 1.25, cy - s * 0.05, cx - s * 0.75, cy - s * 1.05, cx, cy - s * 0.45);
  cairo_curve_to(cr, cx + s * 0.75, cy - s * 1.05, cx + s * 1.25, cy - s * 0.05, cx, cy + s * 0.95);
  cairo_close_path(cr);
  cairo_set_source_rgba(cr, 0.35, 0.02, 0.05, 1);
  cairo_set_line_width(cr, 2);
  cairo_stroke_preserve(cr);
  cairo_set_source_rgba(cr, 0.95, 0.25, 0.3, 1);
  cairo_fill(cr);
}

void gameBackground(const ArtContext& ctx) {
  Canvas canvas(1024, 1024);
  cairo_t* cr = canvas.cr();
  paintNightSky(cr, 1024, 1024, 91);
  cairo_translate(cr, kScreenLeft, kScreenTop);
  // A gentle darkening towards the middle, so the board reads over the sky.
  cairo_pattern_t* vignette = cairo_pattern_create_radial(400, 300, 60, 400, 300, 420);
  cairo_pattern_add_color_stop_rgba(vignette, 0, 0, 0.02, 0.06, 0.45);
  cairo_pattern_add_color_stop_rgba(vignette, 1, 0, 0.02, 0.06, 0);
  cairo_set_source(cr, vignette);
  cairo_paint(cr);
  cairo_pattern_destroy(vignette);

  // Plaques under the game's numbers: the score is centred on x 85 with its
  // lower edge at y 40, the lives on 65 at 90, the level on 55 at 140 (size 24).
  paintPlaque(cr, 12, 10, 146, 46);
  drawText(cr, Face::Sans, 10, "SCORE", 85, 52, Align::Center, kCaption);
  paintPlaque(cr, 14, 62, 102, 44);
  heart(cr, 34, 80, 8);
  drawText(cr, Face::Sans, 10, "LIVES", 65, 102, Align::Center, kCaption);
  paintPlaque(cr, 12, 112, 86, 44);
  drawText(cr, Face::Sans, 10, "LEVEL", 55, 152, Align::Center, kCaption);
  // The cells still to clean, in the bottom-left corner that every board
  // leaves free (the number centred on x 64 with its lower edge at y 576).
  paintPlaque(cr, 10, 546, 110, 44);
  drawText(cr, Face::Sans, 10, "CELLS LEFT", 64, 588, Align::Center, kCaption);

  // The streak meter's socket at 664..792 by 8..136, and a badge for its countdown at (655, 50).
  cairo_arc(cr, 728, 72, 66, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 0.0, 0.03, 0.08, 0.75);
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 0.92, 0.74, 0.32, 0.95);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  cairo_arc(cr, 728, 72, 60, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 0.92, 0.74, 0.32, 0.4);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  drawText(cr, Face::Sans, 10, "STREAK", 728, 152, Align::Center, kCaption);
  cairo_arc(cr, 664, 38, 21, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 0.03, 0.08, 0.18, 1);
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 0.92, 0.74, 0.32, 1);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  ctx.tree.writePicture(canvas, "dat/game_bg.jpg");
}

// Drawn a quarter of the size: the level choice window shrinks the map about four times.
void smallBackground(const ArtContext& ctx) {
  Canvas canvas(256, 256);
  cairo_t* cr = canvas.cr();
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 256);
  cairo_pattern_add_color_stop_rgb(sky, 0, 0.03, 0.06, 0.16);
  cairo_pattern_add_color_stop_rgb(sky, 1, 0.04, 0.2, 0.26);
  cairo_set_source(cr, sky);
  cairo_paint(cr);
  cairo_pattern_destroy(sky);
  glow(cr, 128, 128, 110, rgb(0x2a7f9a), 0.25);
  ctx.tree.writePicture(canvas, "dat/game_bg_small.jpg");
}

void statisticsPanel(const ArtContext& ctx) {
  Canvas canvas(512, 512);
  cairo_t* cr = canvas.cr();
  paintNightSky(cr, 512, 512, 17);
  paintPanel(cr, 8, 8, 496, 496, 30);
  // Emblem above the title (which the game writes at y 196 of the panel).
  paintEmblem(cr, 256, 100, 56);
  paintDivider(cr, 70, 442, 214);
  paintDivider(cr, 70, 442, 432);
  ctx.tree.writePicture(canvas, "dat/stat.jpg");
}

struct DynamitePalette {
  unsigned stickLight, stickDark, band, fuse, spark;
};

void dynamite(cairo_t* cr, const DynamitePalette& p, bool lit) {
  cairo_save(cr);
  // Fuse first, so the sticks cover its root.
  cairo_move_to(cr, 64, 40);
  cairo_curve_to(cr, 66, 26, 80, 24, 84, 12);
  setColor(cr, rgb(p.fuse));
  cairo_set_line_width(cr, 3.5);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  if (lit) {
    glow(cr, 85, 11, 12, rgb(p.spark), 1.0);
    star(cr, 85, 11, 9, 2.5, 6, 0.2);
    cairo_set_source_rgba(cr, 1, 1, 0.85, 1);
    cairo_fill(cr);
  } else {
    cairo_arc(cr, 84, 12, 3, 0, 2 * M_PI);
    setColor(cr, rgb(p.spark));
    cairo_fill(cr);
  }
  const double xs[3] = {38, 64, 90};
  for (int i = 0; i < 3; ++i) {
    const double x = xs[i], top = i == 1 ? 38 : 46;
    roundedRect(cr, x - 12, top, 24, 118 - top, 5);
    cairo_pattern_t* body = cairo_pattern_create_linear(x - 12, 0, x + 12, 0);
    const Rgba light = rgb(p.stickLight), dark = rgb(p.stickDark);
    cairo_pattern_add_color_stop_rgb(body, 0, dark.r, dark.g, dark.b);
    cairo_pattern_add_color_stop_rgb(body, 0.35, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(body, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    cairo_set_source_rgba(cr, 0.1, 0.03, 0.02, 1);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
  for (double y : {62.0, 98.0}) {
    roundedRect(cr, 22, y, 84, 9, 3);
    setColor(cr, rgb(p.band));
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.15, 0.1, 0.02, 1);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

void dynamitePictures(const ArtContext& ctx) {
  Canvas coloured(128, 128);
  dynamite(coloured.cr(), {0xff5a48, 0x9a1410, 0xffd35a, 0xd8c8a0, 0xffb030}, true);
  ctx.tree.writePicture(coloured, "dat/dymamite.png");
  Canvas grey(128, 128);
  dynamite(grey.cr(), {0x8a8f99, 0x3c4048, 0xa6a6a6, 0x8a8680, 0x9a9a9a}, true);
  ctx.tree.writePicture(grey, "dat/dymamite_gray.png");
}

}  // namespace

void makeGameScreenArt(const ArtContext& ctx) {
  gameBackground(ctx);
  smallBackground(ctx);
  statisticsPanel(ctx);
  dynamitePictures(ctx);
}

}  // namespace artgen
