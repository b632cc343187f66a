// The opening hint: the how-to-play picture (dat/hints/hint00.tga, shown at
// its own size where dat/hints/hints.xml places it) and its two
// demonstrations, sequence sprites of 128 by 128 frames that play at 15
// frames per second centred at (275, 300) and (525, 300) of the screen.
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "art_context.h"
#include "backdrop.h"
#include "board_painter.h"
#include "demo_scenes.h"
#include "fonts.h"

namespace artgen {

namespace {

constexpr int kHintPx = 512;
const Rgba kCream = {1.0, 0.96, 0.86, 1};
const Rgba kGold = {1.0, 0.84, 0.4, 1};

// Writes every frame of a demonstration and its XML sequence description.
void writeDemo(const ArtContext& ctx, const std::string& name, int frames,
               void (*paintFrame)(cairo_t*, int frame, int frames)) {
  std::ostringstream xml;
  xml << "<?xml version=\"1.0\"?>\n<!-- " << frames << " frames of " << kDemoPx << " by " << kDemoPx
      << " pixels, one group -->\n<sprite texWrap=\"0\" texDynamic=\"0\">\n  <group>\n";
  for (int frame = 0; frame < frames; ++frame) {
    Canvas canvas(kDemoPx, kDemoPx);
    paintFrame(canvas.cr(), frame, frames);
    char file[96];
    std::snprintf(file, sizeof file, "dat/hints/%s/frame%02d.png", name.c_str(), frame);
    ctx.tree.writePicture(canvas, file);
    xml << "    <frame>" << file << "</frame>\n";
  }
  xml << "  </group>\n</sprite>\n";
  ctx.tree.writeText("dat/hints/" + name + ".xml", xml.str());
}

void line(cairo_t* cr, double size, const std::string& text, double y, const Rgba& colour) {
  drawOutlinedText(cr, Face::Sans, size, text, kHintPx / 2.0, y, Align::Center, colour, Rgba{0, 0, 0.05, 0.8}, 1.3);
}

void howToPlay(const ArtContext& ctx) {
  Canvas canvas(kHintPx, kHintPx);
  cairo_t* cr = canvas.cr();
  paintPanel(cr, 6, 6, 500, 500, 30);
  paintTitle(cr, "HOW TO PLAY", 256, 62, 40);
  paintDivider(cr, 80, 432, 82);
  line(cr, 17, "Click a ball, then click a free cell:", 114, kCream);
  line(cr, 17, "the ball rolls there along a free path.", 138, kCream);
  // The demonstrations are drawn by the game, centred at (131, 256) and (381, 256) of this picture.
  for (double cx : {131.0, 381.0}) {
    roundedRect(cr, cx - 70, 256 - 70, 140, 140, 14);
    cairo_set_source_rgba(cr, 0.0, 0.03, 0.08, 0.85);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.92, 0.74, 0.32, 0.9);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
  drawOutlinedText(cr, Face::Sans, 15, "Three in a row explode", 131, 350, Align::Center, kGold, Rgba{0, 0, 0.05, 0.8}, 1.2);
  drawOutlinedText(cr, Face::Sans, 15, "and clean their cells", 381, 350, Align::Center, kGold, Rgba{0, 0, 0.05, 0.8}, 1.2);
  line(cr, 17, "Clean every cell to finish the level.", 392, kCream);
  line(cr, 17, "A move without a line brings new balls:", 416, kCream);
  line(cr, 17, "do not let the board fill up!", 440, kCream);
  line(cr, 19, "Click to start", 482, kGold);
  ctx.tree.writePicture(canvas, "dat/hints/hint00.tga");
}

}  // namespace

void makeHints(const ArtContext& ctx) {
  howToPlay(ctx);
  writeDemo(ctx, "gameplay", kRollDemoFrames, paintRollDemo);
  writeDemo(ctx, "gameplay2", kBlastDemoFrames, paintBlastDemo);
}

}  // namespace artgen
