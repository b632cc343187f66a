/*
 * Renders a single page for checking a generated data tree by eye: mock-ups of the game's windows,
 * followed by a thumbnail of each picture found. Tree reads pictures, layouts and the font back
 * from disk and caches the pictures. The window functions draw in an 800 by 600 space through
 * sprite, placed, widget and blit, and writeContactSheet scales that space down for the page. A
 * null picture is skipped when drawing and so shows up as a gap, while a null font stops the run.
 * Sample data comes from fixed formulas, so two sheets can be compared.
 */
#include "contact_sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "data_tree.h"
#include "files/xml.h"
#include "fonts.h"
#include "game_font.h"
#include "image_io.h"
#include "layout.h"
#include "picture_reader.h"

namespace artgen {

namespace {

constexpr double kRowPx = 35.741;
constexpr int kPageWidth = 1660;
constexpr int kMockScale2 = 2;  // mock-ups are drawn at half size: 400 by 300

// The generated tree, read back: pictures by name, the font, the layouts.
class Tree {
 public:
  // The font comes first because no text can be drawn without it; text relies on this check and
  // uses the picture without testing it. scanFontPicture also sets the line height, which
  // glyphWidth divides by.
  explicit Tree(std::string root) : m_root(std::move(root)) {
    const Canvas* font = picture("mui/font.tga");
    if (!font) throw std::runtime_error("no mui/font.tga under " + m_root);
    m_glyphs = scanFontPicture(*font, &m_linePixels);
    m_resources = layout("mui/resourses.txt");
  }

  // Reads a file on first use and keeps the result, a null one included, so a picture that could
  // not be read is not tried again. Entries are never removed, and the returned pointer stays
  // valid as long as the Tree.
  const Canvas* picture(const std::string& name) {
    auto it = m_pictures.find(name);
    if (it == m_pictures.end()) it = m_pictures.emplace(name, readPicture(m_root + "/" + name)).first;
    return it->second.get();
  }
  // Goes from a resource key to a file name to a picture. An unknown key gives null, which blit
  // and widget accept.
  const Canvas* resource(const std::string& key) {
    const auto it = m_resources.values().find(key);
    return it == m_resources.values().end() ? nullptr : picture(it->second);
  }
  // Parses the file anew on each call, unlike picture. Window functions therefore fetch their
  // layout once and keep it.
  Layout layout(const std::string& name) const { return Layout::parse(readTextFile(m_root + "/" + name)); }
  Layout spr(const std::string& name) const { return layout(name); }
  const std::string& root() const { return m_root; }

  // The game's text drawing: glyph rectangles scaled to the size, lower edge at y.
  double glyphWidth(char c, double size) const {
    // The table starts at '!', code 33, so 'A' is entry 32. Only codes 33 to 126 may be passed;
    // the callers filter the rest. A glyph 20 pixels wide on a 40 pixel line is 12 wide at size
    // 24.
    const GlyphRect& g = m_glyphs[c - 33];
    return (g.right - g.left) / static_cast<double>(m_linePixels) * size;
  }
  double textWidth(const std::string& text, double size) const {
    // A space is as wide as 'A', and each glyph is followed by a tenth of that. With 'A' 10 wide,
    // "A A" measures 11 + 10 + 11 = 32. The steps must equal those in text, or centring and word
    // wrap go wrong.
    const double space = glyphWidth('A', size);
    double w = 0;
    for (char c : text) w += c == ' ' ? space : (c > 32 && c < 127 ? glyphWidth(c, size) + 0.1 * space : 0);
    return w;
  }
  void text(cairo_t* cr, const std::string& text, double size, double x, double y, const Rgba& colour) {
    const Canvas* font = picture("mui/font.tga");
    const double space = glyphWidth('A', size);
    for (char c : text) {
      if (c == ' ') {
        x += space;
        continue;
      }
      // Other characters are dropped without moving x, just as textWidth counts them as 0.
      if (c <= 32 || c >= 127) continue;
      const GlyphRect& g = m_glyphs[c - 33];
      const double w = glyphWidth(c, size);
      cairo_save(cr);
      cairo_translate(cr, x, y - size);
      // Maps the glyph's rectangle in the font picture to a box w wide and size high whose lower
      // edge is at y. The translation after it puts the rectangle's corner at the origin, so the
      // later calls can use font coordinates.
      cairo_scale(cr, w / (g.right - g.left), size / (g.bottom - g.top));
      cairo_translate(cr, -g.left, -g.top);
      cairo_rectangle(cr, g.left, g.top, g.right - g.left, g.bottom - g.top);
      // The mask is the whole font picture, so without this clip the neighbouring glyphs would be
      // painted too.
      cairo_clip(cr);
      setColor(cr, colour);
      // Uses only the alpha of the font picture; the colour comes from the source set just before.
      cairo_mask_surface(cr, font->surface(), 0, 0);
      cairo_restore(cr);
      x += w + 0.1 * space;
    }
  }
  void outlinedText(cairo_t* cr, const std::string& s, double size, double x, double y, const Rgba& c) {
    // The outline is four copies, one unit off in each direction, which overlap and add up.
    // Squaring the alpha compensates when text is faded: 0.5 becomes 0.25. The coloured text must
    // come last.
    const Rgba black{0, 0, 0, c.a * c.a};
    text(cr, s, size, x - 1, y, black);
    text(cr, s, size, x + 1, y, black);
    text(cr, s, size, x, y - 1, black);
    text(cr, s, size, x, y + 1, black);
    text(cr, s, size, x, y, c);
  }

 private:
  std::string m_root;
  std::map<std::string, std::unique_ptr<Canvas>> m_pictures;
  std::vector<GlyphRect> m_glyphs;
  int m_linePixels = 1;
  Layout m_resources;
};

const Rgba kWhite{1, 1, 1, 1};

// Draws a picture (or part of it) into a destination rectangle.
void blit(cairo_t* cr, const Canvas* pic, double sx, double sy, double sw, double sh, double dx, double dy, double dw,
          double dh, double alpha = 1.0) {
  // Lets callers pass the result of picture or resource without a test. Past this point the source
  // width and height must not be zero, as the scale divides by them.
  if (!pic) return;
  cairo_save(cr);
  cairo_rectangle(cr, dx, dy, dw, dh);
  // The clip is set in destination units before the scale. It hides the rest of a sheet, since the
  // whole picture is painted and only shifted so that (sx, sy) falls on (dx, dy).
  cairo_clip(cr);
  cairo_translate(cr, dx, dy);
  cairo_scale(cr, dw / sw, dh / sh);
  cairo_set_source_surface(cr, pic->surface(), -sx, -sy);
  // The filter belongs to the source pattern, so it can be set only once the surface has become
  // the source.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
}

// Takes the middle 800 by 600 of a 1024 square: 112 is (1024 - 800) / 2 and 212 is (1024 - 600) /
// 2.
void background(cairo_t* cr, const Canvas* pic) { blit(cr, pic, 112, 212, 800, 600, 0, 0, 800, 600); }

// A band of a widget picture (state 1 is the bottom band).
void widget(cairo_t* cr, const Canvas* pic, int bands, int state, double x, double y) {
  if (!pic) return;
  const double bh = pic->height() / static_cast<double>(bands);
  // For a picture 256 high with 4 bands, state 1 starts at row 192 and state 4 at row 0. States
  // count from 1.
  blit(cr, pic, 0, (bands - state) * bh, pic->width(), bh, x, y, pic->width(), bh);
}

// The name finds the position in the window's layout and the key finds the picture among the
// resources; the two often differ. The picture must have four bands.
void placed(cairo_t* cr, Tree& tree, const Layout& layout, const std::string& name, const std::string& key,
            int state = 1) {
  widget(cr, tree.resource(key), 4, state, layout.x(name), layout.y(name));
}

// One frame of a sheet sprite, centred on (x, y), at the frame size times scale.
void sprite(cairo_t* cr, Tree& tree, const std::string& sprName, int group, int frame, double x, double y,
            double scale = 1.0, double alpha = 1.0, double angleDeg = 0, double size = 0) {
  // The description is parsed on each call, and at throws when it has no file_name. Groups and
  // frames default to 1.
  const Layout spr = tree.spr(sprName);
  const Canvas* pic = tree.picture(spr.values().at("file_name"));
  if (!pic) return;
  const int groups = static_cast<int>(spr.number("groups", 1)), frames = static_cast<int>(spr.number("frames", 1));
  // These are whole-number divisions, so columns or rows left over by an uneven sheet are ignored.
  const double fw = pic->width() / frames, fh = pic->height() / groups;
  // A given size replaces both the width and the height of the frame, which makes the result
  // square; scale applies on top of either.
  const double w = (size > 0 ? size : fw) * scale, h = (size > 0 ? size : fh) * scale;
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angleDeg * M_PI / 180);
  // Groups count from the bottom row: of 4 groups, group 0 is row 3. Drawing from -w / 2 and -h /
  // 2 makes the sprite turn about its own centre.
  blit(cr, pic, frame * fw, (groups - 1 - group) * fh, fw, fh, -w / 2, -h / 2, w, h, alpha);
  cairo_restore(cr);
}

void cursorAt(cairo_t* cr, Tree& tree, double x, double y) { sprite(cr, tree, "mui/cursor.spr", 0, 1, x, y); }

void dragons(cairo_t* cr, Tree& tree, unsigned seed) {
  for (unsigned i = 0; i < 4; ++i) {
    // The seed shifts a fixed pattern, so each window has its own arrangement that repeats from
    // run to run. For seed 1 the first dragon is at (161, 457) with heading 29. x stays within 90
    // to 709 and y within 420 to 569.
    const double x = 90 + ((i * 197 + seed * 71) % 620), y = 420 + ((i * 131 + seed * 37) % 150);
    const double heading = static_cast<double>((i * 83 + seed * 29) % 360);
    cairo_save(cr);  // shadow, as the game draws it
    cairo_translate(cr, x + x * 0.05 - 20, y + y * 0.05 - 15);
    cairo_rotate(cr, heading * M_PI / 180);
    cairo_scale(cr, 1.1, 1.1);
    // The sprite is drawn into a temporary group whose alpha then masks plain black at 0.3. That
    // turns it into a silhouette; painting the sprite itself with low alpha would keep its
    // colours.
    cairo_push_group(cr);
    sprite(cr, tree, "mui/dragon.spr", static_cast<int>(i % 4), static_cast<int>(i * 5 % 16), 0, 0);
    cairo_pattern_t* shape = cairo_pop_group(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_mask(cr, shape);
    cairo_pattern_destroy(shape);
    cairo_restore(cr);
    sprite(cr, tree, "mui/dragon.spr", static_cast<int>(i % 4), static_cast<int>(i * 5 % 16), x, y, 1, 1, heading);
  }
}

void mainMenu(cairo_t* cr, Tree& tree) {
  const Layout l = tree.layout("mui/main_wnd.txt");
  background(cr, tree.resource("m_main_window_back"));
  placed(cr, tree, l, "m_game_btn", "m_new_game_btn", 2);
  placed(cr, tree, l, "m_help_btn", "m_help_btn");
  placed(cr, tree, l, "m_top_btn", "m_top7_btn");
  placed(cr, tree, l, "m_options_btn", "m_options_btn");
  placed(cr, tree, l, "m_quit_game_btn", "m_quit_game_btn");
  dragons(cr, tree, 1);
  cursorAt(cr, tree, 420, 215);
}

void options(cairo_t* cr, Tree& tree) {
  const Layout l = tree.layout("mui/options_wnd.txt");
  background(cr, tree.resource("m_options_window_back"));
  placed(cr, tree, l, "m_close_btn", "m_back_btn");
  const Canvas* knob = tree.resource("m_music_track_bar");
  // The knob stands 48 * 204 / 64 = 153 to the right of the bar's own position.
  blit(cr, knob, 0, 0, 32, 32, l.x("m_musik_volume_track_bar") + 48 * 204.0 / 64, l.y("m_musik_volume_track_bar"), 32,
       32);
  // The four boxes use states 3, 4, 1 and 2, so each band of the check box picture appears once.
  placed(cr, tree, l, "m_sound_cb", "m_check_box", 3);
  placed(cr, tree, l, "m_hints_cb", "m_check_box", 4);
  placed(cr, tree, l, "m_dragons_cb", "m_check_box", 1);
  placed(cr, tree, l, "m_fs_cb", "m_check_box", 2);
  dragons(cr, tree, 2);
}

void scoreTable(cairo_t* cr, Tree& tree) {
  const Layout l = tree.layout("mui/top_wnd.txt");
  background(cr, tree.resource("m_top_window_back"));
  // The row of fifteen W's tests the space between name and score with a very wide text.
  const char* names[7] = {"Marguerite", "Tobias", "WWWWWWWWWWWWWWW", "Ilse", "Nemo", "Nemo", "Nemo"};
  const int points[7] = {1234567, 250360, 98720, 1250, 0, 0, 0};
  const double size = l.number("m_font_size", 10);
  for (int i = 0; i < 7; ++i) {
    char key[32], rank[8], score[16];
    std::snprintf(key, sizeof key, "string_pos_%02d", i + 1);
    std::snprintf(rank, sizeof rank, "%d.", i + 1);
    std::snprintf(score, sizeof score, "%d", points[i]);
    const double x = l.x(key), y = l.y(key);
    // Rank and score are placed relative to the name, whose position comes from the keys
    // string_pos_01 to string_pos_07.
    tree.outlinedText(cr, rank, size, x - l.number("m_num_space", 30), y, kWhite);
    tree.outlinedText(cr, names[i], size, x, y, kWhite);
    tree.outlinedText(cr, score, size, x + l.number("m_score_space", 400), y, kWhite);
  }
  placed(cr, tree, l, "m_close_btn", "m_back_btn");
}

// A board shape for the mock-ups: the cells of a 13-row board near a hexagon round the middle.
struct MockCell {
  // The position is the cell's centre in the 800 by 600 space. The ball is a sprite group, or -1
  // for none.
  double x, y;
  int state, ball;
};

std::vector<MockCell> mockBoard() {
  std::vector<MockCell> cells;
  const int rows = 13, width = 19, mid = rows / 2;
  for (int r = 0; r < rows; ++r) {
    const int d = r - mid;
    for (int c = 0; c < width - std::abs(d); ++c) {
      // A row loses one cell for each step from the middle and moves in by 20, half the spacing of
      // 40, so neighbouring rows interlock. The middle row has 19 cells from 40 to 760, and the
      // outermost rows have 13 from 160 to 640; both are centred on 400.
      const double x = std::abs(d) * 20 + c * 40 + 40, y = d * kRowPx + 300;
      // Trims the rows to a shape with slanted sides. In the middle row only x from 160 to 640
      // remains, 13 cells.
      if (std::abs(x - 400) + std::abs(y - 300) * 0.58 > 260 || y < 70 || y > 560) continue;
      // The multiplication wraps and the shift keeps the top byte, so h is 0 to 255 and depends
      // only on row and column. The board is therefore the same on each call, which gameScreen
      // relies on.
      const unsigned h = static_cast<unsigned>(r * 31 + c * 17) * 2654435761u >> 24;
      const int state = h % 7 == 0 ? 4 : h % 3 == 0 ? 3 : h % 3 == 1 ? 1 : 0;
      // A cell in state 4 always holds one of the first 13 kinds. Elsewhere about two in five hold
      // any of the 16. For h = 21 the state is 4 and the ball 8; for h = 10 the state is 1 and the
      // ball 10.
      const int ball = state == 4 ? static_cast<int>(h % 13) : (h % 5 < 2 ? static_cast<int>(h % 16) : -1);
      cells.push_back({x, y, state, ball});
    }
  }
  return cells;
}

void centredText(cairo_t* cr, Tree& tree, const std::string& s, double size, double cx, double y, const Rgba& c) {
  tree.text(cr, s, size, cx - tree.textWidth(s, size) / 2, y, c);
}

void gameScreen(cairo_t* cr, Tree& tree) {
  blit(cr, tree.picture("dat/game_bg.jpg"), 112, 212, 800, 600, 0, 0, 800, 600);
  int k = 0;
  // The cells get a pass of their own, so that a tile cannot cover the ball of its neighbour.
  for (const MockCell& cell : mockBoard()) sprite(cr, tree, "dat/cellback.spr", cell.state, 0, cell.x, cell.y);
  for (const MockCell& cell : mockBoard()) {
    if (cell.ball >= 0) {
      // k goes up once per cell in each of the three branches. Multiplying by 7 spreads the
      // animation frames, so balls next to each other are not in step.
      sprite(cr, tree, "dat/skin01.spr", cell.ball, (k++ * 7) % 32, cell.x, cell.y, 1, 1, 0, 32);
      if (cell.state == 4) sprite(cr, tree, "dat/block.spr", 0, 0, cell.x, cell.y);
    } else if (k % 9 == 4) {
      // Some empty cells show a ball at half size, 16 across, and partly transparent.
      sprite(cr, tree, "dat/skin01.spr", (k++) % 13, 0, cell.x, cell.y, 0.5, 0.8, 0, 32);
    } else {
      ++k;
    }
  }
  // A fizzing path and a few sparks, added onto the picture as the game does.
  cairo_save(cr);
  // Stays in force through the save and restore pairs inside sprite, and ends with the restore
  // after both loops.
  cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
  for (int i = 0; i < 24; ++i) {
    // The sparks run from x = 300 to 438 along a small wave, with sizes from 2 to just under 6.
    sprite(cr, tree, "dat/particles.spr", i % 4, (i / 4) % 4, 300 + i * 6.0, 335 + std::sin(i * 0.9) * 3, 1, 1, 0,
           2 + (i * 37 % 100) * 0.04);
  }
  for (int i = 0; i < 14; ++i) {
    const double a = i * 2 * M_PI / 14;
    sprite(cr, tree, "dat/particles.spr", i % 4, i % 4, 480 + std::cos(a) * (10 + i * 2), 230 + std::sin(a) * (10 + i * 2),
           1, 0.8, 0, 18 + i % 5);
  }
  cairo_restore(cr);
  tree.text(cr, "36", 24, 470 - tree.textWidth("36", 24) / 2, 215, kWhite);
  const Canvas* grey = tree.picture("dat/dymamite_gray.png");
  const Canvas* full = tree.picture("dat/dymamite.png");
  blit(cr, grey, 0, 0, 128, 128, 664, 8, 128, 128);
  const double meter = 0.6;
  // Covers the grey picture with the lower part of the coloured one. At 0.6 that is 76.8 rows,
  // taken from row 51.2 and drawn at 59.2. Both then end at 136, so the images line up.
  blit(cr, full, 0, 128 * (1 - meter), 128, 128 * meter, 664, 136 - 128 * meter, 128, 128 * meter);
  tree.text(cr, "3", 30, 655, 50, kWhite);
  centredText(cr, tree, "1234567", 24, 85, 40, kWhite);
  centredText(cr, tree, "3", 24, 65, 90, kWhite);
  centredText(cr, tree, "100", 24, 55, 140, kWhite);
  const Layout l = tree.layout("dat/bonuses_buttons.txt");
  widget(cr, tree.picture("dat/maun_menu_btn.tga"), 4, 1, l.x("m_main_menu_btn"), l.y("m_main_menu_btn"));
  sprite(cr, tree, "dat/skin01.spr", 5, 3, 520, 300, 1, 0.5);  // the held ball, at its own frame size
  cursorAt(cr, tree, 524, 304);
}

void statistics(cairo_t* cr, Tree& tree) {
  gameScreen(cr, tree);
  // A 512 square is centred in the window at (144, 44), since (800 - 512) / 2 = 144 and (600 -
  // 512) / 2 = 44. The other 512 wide panels use the same left edge.
  blit(cr, tree.picture("dat/stat.jpg"), 0, 0, 512, 512, 144, 44, 512, 512);
  centredText(cr, tree, "Level completed!", 36, 400, 240, Rgba{1, 0.2, 0.2, 1});
  tree.text(cr, "Score on level : 12840", 28, 231, 290, kWhite);
  tree.text(cr, "Balls exploded : 214", 28, 236, 330, kWhite);
  tree.text(cr, "Time on level : 0:4:38", 28, 233, 370, kWhite);
  tree.text(cr, "Time bonus : 9210", 28, 271, 410, kWhite);
  tree.text(cr, "Chain bonus : 3750", 28, 262, 450, kWhite);
  centredText(cr, tree, "click to continue...", 24, 400, 510, kWhite);
}

void hint(cairo_t* cr, Tree& tree) {
  gameScreen(cr, tree);
  blit(cr, tree.picture("dat/hints/hint00.tga"), 0, 0, 512, 512, 144, 44, 512, 512);
  blit(cr, tree.picture("dat/hints/gameplay/frame12.png"), 0, 0, 128, 128, 275 - 64, 300 - 64, 128, 128);
  blit(cr, tree.picture("dat/hints/gameplay2/frame12.png"), 0, 0, 128, 128, 525 - 64, 300 - 64, 128, 128);
}

void dim(cairo_t* cr) {
  cairo_rectangle(cr, 0, 0, 800, 600);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
  cairo_fill(cr);
}

void continueDialog(cairo_t* cr, Tree& tree) {
  mainMenu(cr, tree);
  dim(cr);
  const Layout l = tree.layout("mui/continue_dlg.txt");
  blit(cr, tree.resource("m_continue_dlg_back"), 0, 0, 512, 512, 144, 44, 512, 512);
  tree.text(cr, "LEVEL : 17", 25, 144 + 162, 275, kWhite);
  tree.text(cr, "SCORE : 1234567", 25, 144 + 164, 305, kWhite);
  cairo_save(cr);
  // The button positions are relative to the dialog, so the origin moves to its corner. The two
  // texts above are placed in window coordinates instead.
  cairo_translate(cr, 144, 44);
  placed(cr, tree, l, "m_continuesaved_btn", "m_continuesaved_btn", 2);
  placed(cr, tree, l, "m_startnew_btn", "m_startnew_btn");
  placed(cr, tree, l, "m_cancel_btn", "m_cancel_btn");
  cairo_restore(cr);
}

void enterName(cairo_t* cr, Tree& tree) {
  gameScreen(cr, tree);
  dim(cr);
  const Layout l = tree.layout("mui/entername_dlg.txt");
  blit(cr, tree.resource("m_enter_name_dlg_back"), 0, 0, 512, 256, 144, 172, 512, 256);
  cairo_save(cr);
  cairo_translate(cr, 144, 172);
  placed(cr, tree, l, "m_ok_btn", "m_ok_btn");
  const double x = l.number("m_enter_name_box.x"), y = l.number("m_enter_name_box.y");
  const Canvas* box = tree.resource("m_enter_name_editbox");
  widget(cr, box, 2, 2, x, y);
  // d is the space above and below a text of size 25 in the box. With h = 60 it is 17.5, and the
  // lower edge of the text is at y + 42.5. The value 60 stands in when the picture is null.
  const double h = box ? box->height() / 2.0 : 60, d = (h - 25) * 0.5;
  tree.outlinedText(cr, "WWWWWWWWWWWWWWW", 25, x + 7, y + h - d, Rgba{1, 1, 0, 1});
  cairo_restore(cr);
}

void levelChoice(cairo_t* cr, Tree& tree) {
  const Layout l = tree.layout("mui/custom_wnd.txt");
  background(cr, tree.resource("m_cust_lev_wnd"));
  tree.text(cr, "Level: 100", 38, 307, 401, kWhite);
  cairo_save(cr);
  cairo_translate(cr, 300, 180);
  // Shrinks the full board to a preview of about 210 by 157, so the cells can keep their normal
  // coordinates.
  cairo_scale(cr, 0.262, 0.262);
  // The fractions are 112, 212, 800 and 600 over 1024: the same middle part as in background, for
  // a picture 256 wide.
  blit(cr, tree.picture("dat/game_bg_small.jpg"), 256 * 0.109375, 256 * 0.20703125, 256 * 0.78125, 256 * 0.5859375, 0,
       0, 800, 600);
  // The comparison serves as the group number: 1 for state 3 and 0 for the others.
  for (const MockCell& cell : mockBoard()) sprite(cr, tree, "dat/cellback_small.spr", cell.state == 3, 0, cell.x, cell.y);
  cairo_restore(cr);
  blit(cr, tree.picture("mui/locked.tga"), 0, 0, 64, 64, 446, 210, 64, 64);
  placed(cr, tree, l, "m_close_btn", "m_cancel_btn");
  placed(cr, tree, l, "m_ok_btn", "m_start_btn");
  placed(cr, tree, l, "m_next_btn", "m_help_next_btn", 2);
  placed(cr, tree, l, "m_prev_btn", "m_help_prev_btn");
  blit(cr, tree.resource("m_music_track_bar"), 0, 0, 32, 32, l.x("m_level_track_bar") + 99 * 495.0 / 99,
       l.y("m_level_track_bar"), 32, 32);
  dragons(cr, tree, 3);
}

// A help page as the help window lays it out: pictures centred on their
// position at their item size, then word-wrapped text in the item's colour.
void helpPage(cairo_t* cr, Tree& tree, size_t pageIndex) {
  const Layout l = tree.layout("mui/help_wnd.txt");
  background(cr, tree.resource("m_help_window_back"));
  Xml::CXmlNode book;
  const std::string text = readTextFile(tree.root() + "/mui/help.xml");
  book.parseDocument(text.data(), text.size());
  // Also catches an empty book, so the subtraction on the next line cannot wrap around.
  if (pageIndex >= book.children().size()) return;
  const size_t last = book.children().size() - 1;
  if (pageIndex > 0) placed(cr, tree, l, "m_prev_btn", "m_help_prev_btn");
  if (pageIndex < last || pageIndex == 0) placed(cr, tree, l, "m_next_btn", "m_help_next_btn");
  placed(cr, tree, l, "m_close_btn", "m_back_btn");
  for (const auto& item : book.children()[pageIndex]->children()) {
    const Xml::CXmlNode* pos = item->child("pos");
    const double x = pos ? pos->getFloat("x", 0) : 0, y = pos ? pos->getFloat("y", 0) : 0;
    const double w = item->getFloat("width", 0), h = item->getFloat("height", 0);
    if (const Xml::CXmlNode* image = item->child("image")) {
      // The image names a description file, not a picture. Its first element lists the frames, and
      // the middle one stands for the animation: number 12 of 24, counted from 0.
      const std::string desc = readTextFile(tree.root() + "/" + image->text());
      Xml::CXmlNode root;
      root.parseDocument(desc.data(), desc.size());
      if (!root.children().empty() && !root.children()[0]->children().empty()) {
        const size_t frames = root.children()[0]->children().size();
        const Canvas* pic = tree.picture(root.children()[0]->children()[frames / 2]->text());
        if (pic) blit(cr, pic, 0, 0, pic->width(), pic->height(), x - w / 2, y - h / 2, w, h);
      }
    }
    if (const Xml::CXmlNode* t = item->child("text")) {
      const Xml::CXmlNode* c = item->child("font_color");
      const Rgba colour{c ? c->getFloat("r", 0) : 0, c ? c->getFloat("g", 0) : 0, c ? c->getFloat("b", 0) : 0, 1};
      const double size = item->getFloat("font_size", 0);
      std::vector<std::string> lines;
      std::string line, word;
      // The added carriage return ends the last line, so its word is not lost. Line feeds are
      // skipped and only a carriage return breaks a line.
      for (char ch : t->text() + "\r") {
        if (ch == '\n') continue;
        if (ch == ' ' || ch == '\r') {
          // The line already ends in a space that counts towards its width. With w = 100 and a
          // line of 70, a word of 25 still fits, but one of 30 reaches 100 and starts a new line.
          if (tree.textWidth(word, size) + tree.textWidth(line, size) < w) {
            line += word;
          } else {
            lines.push_back(line);
            line = word;
          }
          line += " ";
          word.clear();
          if (ch == '\r') {
            lines.push_back(line);
            line.clear();
          }
        } else {
          word += ch;
        }
      }
      // For text the height is the largest number of lines, while for the image above it is a size
      // in pixels. Further lines are left out.
      for (size_t i = 0; i < lines.size() && i < static_cast<size_t>(h); ++i)
        tree.text(cr, lines[i], size, x, y + i * size, colour);
    }
  }
  dragons(cr, tree, 4);
}

void helpFirst(cairo_t* cr, Tree& tree) { helpPage(cr, tree, 0); }
void helpSpecials(cairo_t* cr, Tree& tree) { helpPage(cr, tree, 5); }

}  // namespace

// Collects the names first because the page height depends on their number and a Canvas cannot
// grow. Mock-ups and thumbnails share one Tree, so a picture used in both is read once.
void writeContactSheet(const std::string& runtimeDir, const std::string& outPng) {
  Tree tree(runtimeDir);
  using Mock = void (*)(cairo_t*, Tree&);
  const std::pair<const char*, Mock> mocks[] = {
      {"main menu", mainMenu},       {"options", options},           {"top seven", scoreTable},
      {"level choice", levelChoice}, {"continue dialog", continueDialog}, {"game screen", gameScreen},
      {"opening hint", hint},        {"statistics panel", statistics},    {"name entry", enterName},
      {"help, first page", helpFirst}, {"help, special balls", helpSpecials},
  };
  // Every picture of the tree, after the mock-ups.
  std::vector<std::string> pictures;
  for (const char* folder : {"dat", "mui"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(runtimeDir + "/" + folder)) {
      // Relative to the root, in the form that Tree::picture expects as its key.
      const std::string name = std::filesystem::relative(entry.path(), runtimeDir).string();
      const std::string ext = entry.path().extension().string();
      // Of an animation's numbered frames only frame00 is listed, which keeps long sequences from
      // filling the page.
      if (name.find("/frame") != std::string::npos && name.find("frame00") == std::string::npos) continue;
      if (ext == ".tga" || ext == ".png" || ext == ".jpg") pictures.push_back(name);
    }
  }
  // Directory order is unspecified, so sorting keeps the sheet in a stable order.
  std::sort(pictures.begin(), pictures.end());
  // Each mock-up takes 415 by 330 with its margin and caption, and four across fill the page width
  // of 1660.
  const int mockCols = 4, mockW = 800 / kMockScale2 + 15, mockH = 600 / kMockScale2 + 30;
  // Rounds up, so the 11 mock-ups take (11 + 3) / 4 = 3 rows. The picture rows below use the same
  // rule.
  const int mockRows = static_cast<int>((std::size(mocks) + mockCols - 1) / mockCols);
  const int cell = 200, cols = kPageWidth / cell;
  const int pictureRows = static_cast<int>((pictures.size() + cols - 1) / cols);
  Canvas page(kPageWidth, 40 + mockRows * mockH + 40 + pictureRows * (cell + 20));
  cairo_t* cr = page.cr();
  cairo_set_source_rgb(cr, 0.12, 0.12, 0.14);
  cairo_paint(cr);
  drawText(cr, Face::Sans, 20, "Velmora data tree: window mock-ups (half size) and every picture", 10, 28, Align::Left,
           Rgba{1, 1, 1, 1});
  for (size_t i = 0; i < std::size(mocks); ++i) {
    const double x = 10 + (i % mockCols) * mockW, y = 40 + (i / mockCols) * mockH;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, 1.0 / kMockScale2, 1.0 / kMockScale2);
    cairo_rectangle(cr, 0, 0, 800, 600);
    // Keeps drawing that runs past a window's edge out of the neighbouring mock-up. The restore
    // then undoes this clip and the scale before the caption is drawn at page size.
    cairo_clip(cr);
    mocks[i].second(cr, tree);
    cairo_restore(cr);
    drawText(cr, Face::Sans, 13, mocks[i].first, x, y + 600.0 / kMockScale2 + 16, Align::Left, Rgba{0.9, 0.9, 0.9, 1});
  }
  const double top = 40 + mockRows * mockH + 20;
  for (size_t i = 0; i < pictures.size(); ++i) {
    const double x = (i % cols) * cell + 10, y = top + (i / cols) * (cell + 20);
    for (int cy = 0; cy < 9; ++cy)  // checkerboard shows transparency
      for (int cx = 0; cx < 9; ++cx) {
        cairo_rectangle(cr, x + cx * 20, y + cy * 20, 20, 20);
        cairo_set_source_rgb(cr, (cx + cy) % 2 ? 0.3 : 0.38, (cx + cy) % 2 ? 0.3 : 0.38, (cx + cy) % 2 ? 0.34 : 0.42);
        cairo_fill(cr);
      }
    const Canvas* pic = tree.picture(pictures[i]);
    if (pic) {
      // Fits the picture into the 180 square of the checkerboard but enlarges it at most twice: a
      // 32 pixel picture becomes 64, and a 1024 one shrinks to 180.
      const double s = std::min({180.0 / pic->width(), 180.0 / pic->height(), 2.0});
      blit(cr, pic, 0, 0, pic->width(), pic->height(), x, y, pic->width() * s, pic->height() * s);
    }
    char label[160];
    // A null picture keeps its place and is labelled 0x0, which makes it easy to spot. Long names
    // are cut to the buffer.
    std::snprintf(label, sizeof label, "%s %dx%d", pictures[i].c_str(), pic ? pic->width() : 0, pic ? pic->height() : 0);
    drawText(cr, Face::Sans, 10, label, x, y + 194, Align::Left, Rgba{0.9, 0.9, 0.9, 1});
  }
  writePng(page, outPng);
}

}  // namespace artgen
