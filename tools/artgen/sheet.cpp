/*
 * Paints every cell of a sprite sheet through a callback, giving each its own clip and origin on
 * one shared cairo context.
 */
#include "sheet.h"

namespace artgen {

std::unique_ptr<Canvas> drawSheet(int groups, int frames, int frameWidth, int frameHeight, const CellPainter& paint) {
  auto sheet = std::make_unique<Canvas>(frames * frameWidth, groups * frameHeight);
  cairo_t* cr = sheet->cr();
  for (int group = 0; group < groups; ++group) {
    // With three groups of height 40, group 0 starts at 80 and group 2 at 0.
    const int top = (groups - 1 - group) * frameHeight;
    for (int frame = 0; frame < frames; ++frame) {
      // The clip is set in sheet coordinates, so it precedes the translate. Without the restore
      // the next cell's clip would intersect this one and leave nothing.
      cairo_save(cr);
      cairo_rectangle(cr, frame * frameWidth, top, frameWidth, frameHeight);
      cairo_clip(cr);
      cairo_translate(cr, frame * frameWidth, top);
      paint(cr, group, frame);
      cairo_restore(cr);
    }
  }
  return sheet;
}

}  // namespace artgen
