// The board's sprite sheets: balls, cell tiles, the small map's tiles, the
// path marker, particle glows, the lock over a ball, and fireflies.
#include <cmath>

#include "art_context.h"
#include "board_painter.h"
#include "sheet.h"

namespace artgen {

namespace {

constexpr int kBallFramePx = 32;  // balls are drawn 32 units wide on the board
constexpr int kBallFrames = 32;   // one slow idle loop
constexpr double kBallRadiusPx = 14.6;
constexpr int kCellFramePx = 64;
constexpr double kCellRadiusPx = 22.6;  // leaves a thin seam on the 40 by 35.7 grid
constexpr int kCellGroups = 8;          // states 0 to 4, then spares: the sheet stays a power of two

}  // namespace

void makeBalls(const ArtContext& ctx) {
  auto sheet = drawSheet(kBallKinds, kBallFrames, kBallFramePx, kBallFramePx, [](cairo_t* cr, int group, int frame) {
    paintBall(cr, kBallFramePx / 2.0, kBallFramePx / 2.0 - 0.5, kBallRadiusPx, group,
              frame / static_cast<double>(kBallFrames));
  });
  ctx.tree.writeSheetSprite("dat/skin01.spr", *sheet, "dat/skin01.tga", kBallKinds, kBallFrames, true);

  auto lock = drawSheet(1, 1, kBallFramePx, kBallFramePx, [](cairo_t* cr, int, int) {
    paintBallLock(cr, kBallFramePx / 2.0, kBallFramePx / 2.0 - 0.5, kBallRadiusPx);
  });
  ctx.tree.writeSheetSprite("dat/block.spr", *lock, "dat/block.tga", 1, 1, false);
}

void makeBoardArt(const ArtContext& ctx) {
  auto cells = drawSheet(kCellGroups, 1, kCellFramePx, kCellFramePx, [](cairo_t* cr, int group, int) {
    const int state = group <= kCellLocked ? group : kCellUnused;
    paintCell(cr, kCellFramePx / 2.0, kCellFramePx / 2.0, kCellRadiusPx, state);
  });
  ctx.tree.writeSheetSprite("dat/cellback.spr", *cells, "dat/cellback.tga", kCellGroups, 1, false);

  // The level choice preview shrinks the map four times: flat tiles, mipmapped,
  // in the colours the board gives each state (group 0 dirty brown, 1 clean
  // blue, 2 worn grey, 3 locked red), so the preview shows what play will.
  struct SmallLook {
    unsigned fill, rim;
  };
  static constexpr SmallLook kSmallLooks[4] = {
      {0x8a6a48, 0x3a2a18}, {0x42d2e0, 0xc8fbff}, {0x7d8a9a, 0x2c3440}, {0x9a3e38, 0x3a0e0c}};
  auto small = drawSheet(4, 1, kCellFramePx, kCellFramePx, [](cairo_t* cr, int group, int) {
    hexPath(cr, kCellFramePx / 2.0, kCellFramePx / 2.0, kCellRadiusPx - 1);
    setColor(cr, rgb(kSmallLooks[group].fill));
    cairo_fill_preserve(cr);
    setColor(cr, rgb(kSmallLooks[group].rim));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  });
  ctx.tree.writeSheetSprite("dat/cellback_small.spr", *small, "dat/cellback_small.tga", 4, 1, true);

  auto marker = drawSheet(1, 1, 32, 32, [](cairo_t* cr, int, int) {
    glow(cr, 16, 16, 14, rgb(0xffd35a), 0.9);
    cairo_arc(cr, 16, 16, 4, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 0.97, 0.8, 1);
    cairo_fill(cr);
  });
  ctx.tree.writeSheetSprite("dat/pathpoint.spr", *marker, "dat/pathpoint.tga", 1, 1, false);

  // Particles are added onto the picture: bright colour, soft alpha.
  static const unsigned kGlowColours[4] = {0xffd35a, 0x66f2ff, 0xff86c0, 0xd8ccff};
  auto particles = drawSheet(4, 4, 32, 32, [](cairo_t* cr, int group, int frame) {
    const Rgba c = rgb(kGlowColours[group]);
    switch (frame) {
      case 0: glow(cr, 16, 16, 15, c, 1.0); break;
      case 1:
        glow(cr, 16, 16, 10, c, 0.8);
        setColor(cr, lighter(c, 0.6), 0.95);
        star(cr, 16, 16, 15, 2.2, 4, 0);
        cairo_fill(cr);
        break;
      case 2:
        glow(cr, 16, 16, 14, c, 0.7);
        glow(cr, 16, 16, 5, lighter(c, 0.8), 1.0);
        break;
      default:
        cairo_arc(cr, 16, 16, 10, 0, 2 * M_PI);
        setColor(cr, c, 0.85);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        glow(cr, 16, 16, 15, c, 0.35);
        break;
    }
  });
  ctx.tree.writeSheetSprite("dat/particles.spr", *particles, "dat/particles.tga", 4, 4, false);

  // Fireflies seen from above: a glowing tail light and two beating wings.
  auto insects = drawSheet(2, 4, 32, 32, [](cairo_t* cr, int group, int frame) {
    const Rgba light = group == 0 ? rgb(0xd8ff6a) : rgb(0x7af0ff);
    glow(cr, 16, 20, 12, light, 0.5 + 0.2 * (frame % 2));
    const double spread = 0.45 + 0.55 * std::fabs(std::cos(frame * M_PI / 4));
    for (int side = -1; side <= 1; side += 2) {
      cairo_save(cr);
      cairo_translate(cr, 16 + side * 5 * spread, 13);
      cairo_scale(cr, spread, 1.0);
      cairo_arc(cr, 0, 0, 5, 0, 2 * M_PI);
      cairo_restore(cr);
      cairo_set_source_rgba(cr, 0.85, 0.95, 1, 0.5);
      cairo_fill_preserve(cr);
      cairo_set_source_rgba(cr, 0.2, 0.3, 0.4, 0.6);
      cairo_set_line_width(cr, 0.6);
      cairo_stroke(cr);
    }
    cairo_save(cr);
    cairo_translate(cr, 16, 15);
    cairo_scale(cr, 0.55, 1.0);
    cairo_arc(cr, 0, 0, 6, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 0.18, 0.14, 0.1, 1);
    cairo_fill(cr);
    cairo_arc(cr, 16, 20, 2.6, 0, 2 * M_PI);
    setColor(cr, lighter(light, 0.5));
    cairo_fill(cr);
  });
  ctx.tree.writeSheetSprite("dat/insects.spr", *insects, "dat/insects.tga", 2, 4, false);
}

}  // namespace artgen
