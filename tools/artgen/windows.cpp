// The window backgrounds: 1024 by 1024 pictures whose middle 800 by 600 is
// the screen (drawn here in screen coordinates), and the two dialogs at
// their own size. Each is drawn around the widget positions of its window
// description file, so tracks, labels and panels sit under the widgets.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "art_context.h"
#include "backdrop.h"
#include "board_painter.h"
#include "fonts.h"

namespace artgen {

namespace {

constexpr int kBackgroundPx = 1024;
constexpr double kScreenLeft = 112;  // (1024 - 800) / 2
constexpr double kScreenTop = 212;   // (1024 - 600) / 2
// These repeat the sizes the widget pictures are painted at. A widget that changes size needs the
// same change here, or panels and tracks no longer line up with it.
constexpr double kButtonW = 256, kButtonH = 64, kKnobPx = 32, kCheckPx = 32, kArrowPx = 64;
const Rgba kCream = {1.0, 0.96, 0.86, 1};

// A sky-filled 1024 picture with the drawing origin moved to the screen's corner.
std::unique_ptr<Canvas> screenCanvas(unsigned seed) {
  auto canvas = std::make_unique<Canvas>(kBackgroundPx, kBackgroundPx);
  // The sky is painted before the origin moves, so it fills the whole picture. After the shift (0,
  // 0) is pixel (112, 212), and x from -112 to 912 still lies on the canvas.
  paintNightSky(canvas->cr(), kBackgroundPx, kBackgroundPx, seed);
  cairo_translate(canvas->cr(), kScreenLeft, kScreenTop);
  return canvas;
}

// A little patch of board (tiles with balls) for decoration.
void paintBoardPatch(cairo_t* cr, double x, double y, int rows, int firstKind, double scale) {
  // Cells are 40 apart in a row and rows 35.74 apart, both multiplied by scale like the cell and
  // ball radii below.
  const double dx = 40 * scale, dy = 35.74 * scale;
  int k = firstKind;
  for (int r = 0; r < rows; ++r) {
    // The middle row is longest and each row away from it loses one cell. Five rows give 4, 5, 6,
    // 5, 4 cells; the half-cell indent in cx keeps the shorter rows centred.
    const int len = rows - std::abs(r - rows / 2) + 1;
    for (int c = 0; c < len; ++c) {
      const double cx = x + std::abs(r - rows / 2) * dx / 2 + c * dx, cy = y + r * dy;
      paintCell(cr, cx, cy, 22.6 * scale, (r + c) % 3 == 0 ? kCellWorn : kCellClean);
      // Some cells stay empty by a fixed pattern: in row 0 the remainders are 0, 3, 2, 1, so only
      // the first cell has no ball. k moves on only when a ball is drawn, so the colours follow
      // one another without gaps.
      if ((r * 7 + c * 3) % 4 != 0) paintBall(cr, cx, cy - 0.5 * scale, 14.6 * scale, (k++) % kRegularColours, 0.1);
    }
  }
}

void checkLabel(cairo_t* cr, const Layout& layout, const std::string& box, const std::string& label) {
  // The text starts 16 pixels right of the box, 8 below its middle. A box at y 200 puts the text
  // at 200 + 16 + 8 = 224.
  drawOutlinedText(cr, Face::Sans, 22, label, layout.x(box) + kCheckPx + 16, layout.y(box) + kCheckPx / 2 + 8,
                   Align::Left, kCream, Rgba{0, 0, 0.05, 0.8}, 1.5);
}

void mainMenu(const ArtContext& ctx) {
  const Layout layout = ctx.layout("main_wnd.txt");
  auto canvas = screenCanvas(7);
  cairo_t* cr = canvas->cr();
  paintBoardPatch(cr, 44, 360, 5, 0, 0.8);
  paintBoardPatch(cr, 596, 360, 5, 6, 0.8);
  paintTitle(cr, "VELMORA", 400, 118, 86);
  paintDivider(cr, 220, 580, 148);
  // The start values lie far outside the screen, so the first button replaces both. Taking the
  // extremes lets the description file place the five buttons in any vertical order.
  double top = 1e9, bottom = -1e9;
  for (const char* name : {"m_game_btn", "m_help_btn", "m_top_btn", "m_options_btn", "m_quit_game_btn"}) {
    top = std::min(top, layout.y(name));
    bottom = std::max(bottom, layout.y(name) + kButtonH);
  }
  // Only m_game_btn supplies the left edge, so the panel fits the whole column as long as the five
  // buttons share one x.
  const double left = layout.x("m_game_btn");
  // The margins are 36 at each side and 22 above and below, hence the 72 and 44 added to the size.
  paintPanel(cr, left - 36, top - 22, kButtonW + 72, bottom - top + 44, 24);
  ctx.tree.writePicture(*canvas, "mui/bgs/main_menu.jpg");
}

void optionsWindow(const ArtContext& ctx) {
  const Layout layout = ctx.layout("options_wnd.txt");
  auto canvas = screenCanvas(21);
  cairo_t* cr = canvas->cr();
  paintTitle(cr, "OPTIONS", 400, 108, 62);
  // This panel is fixed at x 150 to 650 and y 146 to 466, while the widgets come from the
  // description file. Moving them there can carry them off the panel.
  paintPanel(cr, 150, 146, 500, 320, 26);
  const double knobX = layout.x("m_musik_volume_track_bar"), knobY = layout.y("m_musik_volume_track_bar");
  // The layout gives the knob's top left corner; half its size down is the line on which the track
  // and its label are set.
  const double trackY = knobY + kKnobPx / 2;
  drawOutlinedText(cr, Face::Sans, 22, "Music", knobX - 24, trackY + 8, Align::Right, kCream, Rgba{0, 0, 0.05, 0.8},
                   1.5);
  // The track starts half a knob in, under the centre of a knob standing at the layout position,
  // and runs 204 pixels to the right.
  paintTrack(cr, knobX + kKnobPx / 2, knobX + kKnobPx / 2 + 204, trackY);
  paintDivider(cr, 190, 610, trackY + 38);
  checkLabel(cr, layout, "m_sound_cb", "Sound effects");
  checkLabel(cr, layout, "m_hints_cb", "Hints at the start of a game");
  checkLabel(cr, layout, "m_dragons_cb", "Flying dragons");
  checkLabel(cr, layout, "m_fs_cb", "Full screen");
  ctx.tree.writePicture(*canvas, "mui/bgs/options.jpg");
}

void scoreWindow(const ArtContext& ctx) {
  const Layout layout = ctx.layout("top_wnd.txt");
  auto canvas = screenCanvas(33);
  cairo_t* cr = canvas->cr();
  paintTitle(cr, "TOP SEVEN", 400, 108, 62);
  const double size = layout.number("m_font_size", 10);
  const double numSpace = layout.number("m_num_space", 30), scoreSpace = layout.number("m_score_space", 400);
  const double firstY = layout.number("string_pos_01.y"), lastY = layout.number("string_pos_07.y");
  const double x = layout.number("string_pos_01.x");
  // The panel is as wide as the two spaces plus 220. With spaces of 30 and 400 that is 650,
  // wherever x lies.
  const double left = x - numSpace - 70, right = x + scoreSpace + 150;
  // The top is size + 26 above the first line's y and the bottom works out at lastY + 22, so the
  // panel follows the first and last lines of the file.
  paintPanel(cr, left, firstY - size - 26, right - left, lastY - firstY + size + 48, 26);
  static const unsigned kMedals[3] = {0xffd35a, 0xd8e0ea, 0xd08a4a};
  for (int i = 1; i <= 7; ++i) {
    char key[32];
    // The keys have two digits, string_pos_01.y to string_pos_07.y. Each line reads its own y, so
    // the lines need not be evenly spaced.
    std::snprintf(key, sizeof key, "string_pos_%02d.y", i);
    const double y = layout.number(key);
    // The stripe runs from size + 4 above y to 6 below it: at size 20 and y 200, from 176 to 206.
    // Odd places get the stronger tint.
    roundedRect(cr, left + 18, y - size - 4, right - left - 36, size + 10, 8);
    cairo_set_source_rgba(cr, 0.3, 0.75, 0.85, i % 2 ? 0.12 : 0.05);
    cairo_fill(cr);
    // The mark is centred 26 pixels left of the number column and raised by 0.38 of the text size,
    // 7.6 pixels at size 20, to stand beside the text rather than on its y.
    const double medalX = x - numSpace - 26, medalY = y - size * 0.38;
    if (i <= 3) {
      cairo_arc(cr, medalX, medalY, 11, 0, 2 * M_PI);
      setColor(cr, rgb(kMedals[i - 1]));
      // The path is kept after the fill so that the stroke below outlines the same circle.
      cairo_fill_preserve(cr);
      cairo_set_source_rgba(cr, 0.2, 0.12, 0.02, 1);
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
      star(cr, medalX, medalY, 7, 3, 5, 0);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
      cairo_fill(cr);
    } else {
      // Places four to seven get only a small plain mark instead of a medal.
      polygon(cr, medalX, medalY, 5, 4, 0);
      cairo_set_source_rgba(cr, 0.9, 0.72, 0.3, 0.7);
      cairo_fill(cr);
    }
  }
  ctx.tree.writePicture(*canvas, "mui/bgs/top7.jpg");
}

void levelChoiceWindow(const ArtContext& ctx) {
  const Layout layout = ctx.layout("custom_wnd.txt");
  auto canvas = screenCanvas(45);
  cairo_t* cr = canvas->cr();
  paintTitle(cr, "CHOOSE A LEVEL", 400, 100, 52);
  paintBoardPatch(cr, 70, 200, 3, 2, 0.9);
  paintBoardPatch(cr, 600, 200, 3, 9, 0.9);
  // Frame round the live preview: the map is 800 by 600 scaled by 0.262 at (300, 180).
  const double px = 300, py = 180, pw = 800 * 0.262, ph = 600 * 0.262;
  paintPanel(cr, px - 14, py - 14, pw + 28, ph + 28, 14);
  // The preview is 209.6 by 157.2, so its right and bottom edges fall between pixels. One extra
  // pixel on each side keeps the dark ground under them.
  cairo_rectangle(cr, px - 1, py - 1, pw + 2, ph + 2);
  cairo_set_source_rgba(cr, 0, 0.02, 0.06, 1);
  cairo_fill(cr);
  const double sliderX = layout.x("m_level_track_bar"), sliderY = layout.y("m_level_track_bar");
  // The layout gives left edges, so the arrow's width is added to reach the right end of the pair.
  const double arrowsLeft = layout.x("m_prev_btn"), arrowsRight = layout.x("m_next_btn") + kArrowPx;
  // The top is fixed at 354, just below the preview's panel, which ends at 351.2. The height is
  // chosen so that the bottom lies 40 pixels under the knob.
  paintPanel(cr, arrowsLeft - 18, 354, arrowsRight - arrowsLeft + 36, sliderY + kKnobPx + 40 - 354, 22);
  paintTrack(cr, sliderX + kKnobPx / 2, sliderX + kKnobPx / 2 + 495, sliderY + kKnobPx / 2);
  ctx.tree.writePicture(*canvas, "mui/bgs/level_choice.jpg");
}

void helpWindow(const ArtContext& ctx) {
  // No description file is read here; the panel and title stand at fixed screen positions.
  auto canvas = screenCanvas(57);
  cairo_t* cr = canvas->cr();
  paintPanel(cr, 24, 16, 752, 494, 28);
  // The pages write their own titles on the left; the book's name stands on the right.
  drawGildedText(cr, Face::Serif, 30, "HELP", 744, 66, Align::Right);
  ctx.tree.writePicture(*canvas, "mui/bgs/help.jpg");
}

void continueDialog(const ArtContext& ctx) {
  // The dialogs get a bare canvas with no sky and no shifted origin, so coordinates are picture
  // pixels and 256 is the middle. PNG can keep transparency round the panel, which JPEG cannot.
  Canvas canvas(512, 512);
  cairo_t* cr = canvas.cr();
  paintPanel(cr, 10, 10, 492, 492, 30);
  paintTitle(cr, "WELCOME BACK", 256, 84, 42);
  paintDivider(cr, 90, 422, 108);
  drawText(cr, Face::Sans, 19, "Your last game is waiting for you.", 256, 150, Align::Center, kCream);
  // The game writes the kept level and score at (162, 231) and (164, 261), size 25.
  paintPlaque(cr, 118, 190, 276, 86);
  ctx.tree.writePicture(canvas, "mui/bgs/continue_dlg.png");
}

void enterNameDialog(const ArtContext& ctx) {
  Canvas canvas(512, 256);
  cairo_t* cr = canvas.cr();
  paintPanel(cr, 8, 8, 496, 240, 26);
  paintTitle(cr, "NEW HIGH SCORE!", 256, 54, 34);
  drawText(cr, Face::Sans, 17, "Type your name for the table of the best seven.", 256, 84, Align::Center, kCream);
  ctx.tree.writePicture(canvas, "mui/bgs/enter_name_dlg.png");
}

void splash(const ArtContext& ctx) {
  auto canvas = screenCanvas(3);
  cairo_t* cr = canvas->cr();
  paintTitle(cr, "VELMORA", 400, 270, 120);
  paintDivider(cr, 180, 620, 306);
  // Ball 6 stands at x 400, so the row is centred when there are 13 colours, reaching from 160 to
  // 640. Another count needs another offset.
  for (int i = 0; i < kRegularColours; ++i) paintBall(cr, 400 + (i - 6) * 40, 350, 15, i, 0.1);
  drawOutlinedText(cr, Face::Sans, 22, "Loading…", 400, 430, Align::Center, kCream, Rgba{0, 0, 0.05, 0.8}, 1.5);
  ctx.tree.writePicture(*canvas, "mui/bgs/intro.jpg");
}

}  // namespace

// Each call paints and writes its own picture and shares nothing with the others but ctx, so their
// order is free.
void makeWindows(const ArtContext& ctx) {
  mainMenu(ctx);
  optionsWindow(ctx);
  scoreWindow(ctx);
  levelChoiceWindow(ctx);
  helpWindow(ctx);
  continueDialog(ctx);
  enterNameDialog(ctx);
  splash(ctx);
}

}  // namespace artgen
