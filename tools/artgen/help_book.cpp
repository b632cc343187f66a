// The help book: assets/art/help_book.txt laid out into mui/help.xml (a
// title, word-wrapped paragraphs and a picture per page), and the help
// pictures with their one-frame sequence sprite descriptions. Text is
// measured with the game font's own metrics and wrapped the way the game's
// text box wraps it, so a page that would overflow stops the build.
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "art_context.h"
#include "backdrop.h"
#include "board_painter.h"
#include "fonts.h"
#include "widget_painter.h"

namespace artgen {

namespace {

constexpr double kTitleSize = 36;
constexpr double kBodySize = 22;
constexpr double kLeft = 60;
constexpr double kTitleY = 76;
constexpr double kBodyY = 124;
constexpr double kBottom = 492;           // lowest lower edge of a text line
constexpr double kWideText = 680;         // a page without a picture
// Text from 60 ends at 504, and a picture 256 wide centred on 640 begins at 512. A picture size
// above 272 would reach into the text.
constexpr double kNarrowText = 444;       // beside a picture
constexpr double kPictureCentreX = 640;
// The first return ends the paragraph's line and the second makes an empty one, so paragraphs of 3
// and 2 lines take 6 lines together.
const char kParagraphBreak[] = "\r\r";     // the text box starts a new line at each carriage return

struct Page {
  std::string title;
  std::string picture;  // sprite description, may be empty
  bool animated = false;
  double pictureSize = 256;
  std::vector<std::string> paragraphs;
};

// Carriage returns are trimmed as well, so a book saved with Windows line ends reads the same. A
// blank line comes back empty, which is what parseBook takes as a paragraph's end.
std::string trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

// Goes through the book line by line: "==" opens a page, "@" sets its picture, a blank line ends a
// paragraph, and other text is added to the page opened last.
std::vector<Page> parseBook(const std::string& text) {
  std::vector<Page> pages;
  std::istringstream in(text);
  std::string raw;
  bool newParagraph = true;
  while (std::getline(in, raw)) {
    const std::string line = trim(raw);
    // Skipped before newParagraph can change, so a comment line inside a paragraph does not split
    // it.
    if (!line.empty() && line[0] == '#') continue;
    if (line.rfind("==", 0) == 0) {
      pages.push_back(Page{trim(line.substr(2)), "", false, 256, {}});
      // The first text of a page must start a paragraph, as the joining branch below needs one to
      // add to.
      newParagraph = true;
    } else if (pages.empty()) {
      // Text ahead of the first title belongs to no page and is dropped.
      continue;
    } else if (line.rfind("@", 0) == 0) {
      // The sprite's name comes first and the flags follow in either order: "@ a.xml size 200
      // animated" gives picture a.xml, size 200 and animated. Unknown flags are ignored.
      std::istringstream words(line.substr(1));
      words >> pages.back().picture;
      std::string flag;
      while (words >> flag) {
        if (flag == "animated") pages.back().animated = true;
        if (flag == "size") words >> pages.back().pictureSize;
      }
    } else if (line.empty()) {
      newParagraph = true;
    } else if (newParagraph) {
      pages.back().paragraphs.push_back(line);
      newParagraph = false;
    } else {
      // Line breaks inside a paragraph become spaces, so the book's own line lengths do not affect
      // the page.
      pages.back().paragraphs.back() += " " + line;
    }
  }
  return pages;
}

// Lines the game's text box makes of the text (carriage returns force a line).
int wrappedLines(const GameFont& font, const std::string& text, double size, double maxWidth) {
  int lines = 0;
  std::string line, word;
  // The added return pushes out the last word and counts the last line; an empty text therefore
  // counts as one line.
  const std::string all = text + "\r";
  for (char c : all) {
    if (c == '\n') continue;
    if (c == ' ' || c == '\r') {
      // The line already carries its trailing space. With a limit of 100, words of 40, 50 and 30
      // and spaces of 6, the second word fits (46 + 50) and the third (102 + 30) starts line two.
      if (font.textWidth(word, size) + font.textWidth(line, size) < maxWidth) {
        line += word;
      } else {
        ++lines;
        line = word;
      }
      line += " ";
      word.clear();
      if (c == '\r') {
        ++lines;
        line.clear();
      }
    } else {
      word += c;
    }
  }
  return lines;
}

// The height attribute holds a number of lines here, whereas a picture item's holds its size.
void textItem(std::ostringstream& xml, const std::string& text, double x, double y, double size, double width,
              int lines, const Rgba& colour) {
  xml << "    <item font_size=\"" << size << "\" width=\"" << width << "\" height=\"" << lines << "\">\n"
      << "      <pos x=\"" << x << "\" y=\"" << y << "\" z=\"0\"/>\n"
      << "      <font_color r=\"" << colour.r << "\" g=\"" << colour.g << "\" b=\"" << colour.b << "\" a=\"1\"/>\n"
      << "      <text>" << text << "</text>\n"
      << "    </item>\n";
}

void pictureItem(std::ostringstream& xml, const std::string& sprite, bool animated, double cx, double cy,
                 double w, double h) {
  xml << "    <item width=\"" << w << "\" height=\"" << h << "\">\n"
      << "      <pos x=\"" << cx << "\" y=\"" << cy << "\" z=\"0\"/>\n"
      << "      <image animated=\"" << (animated ? 1 : 0) << "\" frame_time=\"15\" group=\"0\">" << sprite
      << "</image>\n"
      << "    </item>\n";
}

// A one-picture sequence sprite description.
void writeStill(const ArtContext& ctx, const std::string& xmlName, const std::string& picture) {
  ctx.tree.writeText(xmlName, "<?xml version=\"1.0\"?>\n<sprite texWrap=\"0\" texDynamic=\"0\">\n  <group>\n"
                              "    <frame>" + picture + "</frame>\n  </group>\n</sprite>\n");
}

void caption(cairo_t* cr, const std::string& text, double x, double y) {
  drawOutlinedText(cr, Face::Sans, 13, text, x, y, Align::Center, Rgba{1, 0.9, 0.6, 1}, Rgba{0, 0, 0.05, 0.85}, 1.2);
}

// Each block but the streak one draws on its own canvas, writes the picture and then a sprite
// description naming it. Pages refer to the description, so the two paths must change together.
void helpPictures(const ArtContext& ctx) {
  {
    Canvas c(256, 256);
    const int states[4] = {kCellDirty, kCellWorn, kCellClean, kCellLocked};
    const char* names[4] = {"dirty", "worn", "clean", "locked"};
    for (int i = 0; i < 4; ++i) {
      // The remainder picks the column and the whole division the row: the cells sit at x 64 or
      // 192 and y 64 or 184.
      const double x = 64 + (i % 2) * 128, y = 64 + (i / 2) * 120;
      paintCell(c.cr(), x, y, 44, states[i]);
      if (i == 3) {
        paintBall(c.cr(), x, y - 1, 28, 7, 0.1);
        paintBallLock(c.cr(), x, y - 1, 28);
      }
      caption(c.cr(), names[i], x, y + 60);
    }
    ctx.tree.writePicture(c, "mui/help/cells.png");
    writeStill(ctx, "mui/help/cells.xml", "mui/help/cells.png");
  }
  {
    Canvas c(256, 256);
    for (int i = 0; i < kRegularColours; ++i) {
      // Rows of four, five and the rest. Centring on 128 starts a row of four at x 56 and the row
      // of five at 32; the last row is placed as a row of four.
      const int row = i < 4 ? 0 : i < 9 ? 1 : 2;
      const int col = i < 4 ? i : i < 9 ? i - 4 : i - 9;
      const int inRow = row == 1 ? 5 : 4;
      const double x = 128 + (col - (inRow - 1) / 2.0) * 48, y = 50 + row * 78;
      paintBall(c.cr(), x, y, 21, i, 0.1);
    }
    ctx.tree.writePicture(c, "mui/help/balls.png");
    writeStill(ctx, "mui/help/balls.xml", "mui/help/balls.png");
  }
  {
    Canvas c(256, 256);
    const char* names[3] = {"joker", "colour strike", "blast"};
    for (int i = 0; i < 3; ++i) {
      const double x = i == 2 ? 128 : 68 + i * 120, y = i == 2 ? 172 : 58;
      // Relies on the three special balls having consecutive values from kJoker, in the order of
      // names.
      paintBall(c.cr(), x, y, 30, kJoker + i, 0.2);
      caption(c.cr(), names[i], x, y + 50);
    }
    ctx.tree.writePicture(c, "mui/help/specials.png");
    writeStill(ctx, "mui/help/specials.xml", "mui/help/specials.png");
  }
  {
    Canvas c(256, 256);
    cairo_t* cr = c.cr();
    // Board distances enlarged 1.6 times. The middle row has two cells and is shifted by half a
    // step: x 96 and 160 between rows at 64, 128 and 192.
    const double dy = 35.74 * 1.6, dx = 40 * 1.6;
    for (int r = 0; r < 3; ++r)
      for (int k = 0; k < 3 - (r % 2); ++k) {
        const double x = 64 + (r % 2) * dx / 2 + k * dx, y = 70 + r * dy;
        paintCell(cr, x, y, 22.6 * 1.6, r == 1 ? kCellWorn : kCellClean);
      }
    paintBall(cr, 64, 70, 23, 3, 0.1);
    // Previews: half size and see-through, as the game draws them.
    cairo_push_group(cr);
    paintBall(cr, 64 + dx * 1.5, 70 + dy, 11.7, 0, 0.1);
    paintBall(cr, 64 + dx, 70 + dy * 2, 11.7, 6, 0.1);
    // Both balls are painted solid into a group that is then faded as a whole; fading their layers
    // one by one would let the lower layers show through.
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.75);
    caption(cr, "previews", 64 + dx * 1.25, 70 + dy * 2.75);
    ctx.tree.writePicture(c, "mui/help/previews.png");
    writeStill(ctx, "mui/help/previews.xml", "mui/help/previews.png");
  }
  {
    Canvas c(256, 256);
    paintCell(c.cr(), 128, 118, 80, kCellLocked);
    paintBall(c.cr(), 128, 116, 52, 2, 0.1);
    paintBallLock(c.cr(), 128, 116, 52);
    ctx.tree.writePicture(c, "mui/help/locked.png");
    writeStill(ctx, "mui/help/locked.xml", "mui/help/locked.png");
  }
  // Draws nothing here: it points to the dynamite picture that the game screen art writes, so that
  // name must stay the same in both places.
  writeStill(ctx, "mui/help/streak.xml", "dat/dymamite.png");
  {
    Canvas c(256, 256);
    cairo_t* cr = c.cr();
    for (int i = 0; i < 3; ++i) {
      const double x = 68 + i * 60, y = 70, s = 20;
      cairo_move_to(cr, x, y + s * 0.95);
      cairo_curve_to(cr, x - s * 1.25, y - s * 0.05, x - s * 0.75, y - s * 1.05, x, y - s * 0.45);
      cairo_curve_to(cr, x + s * 0.75, y - s * 1.05, x + s * 1.25, y - s * 0.05, x, y + s * 0.95);
      cairo_close_path(cr);
      cairo_set_source_rgba(cr, 0.35, 0.02, 0.05, 1);
      cairo_set_line_width(cr, 3);
      // The fill covers the inner half of this stroke, leaving a rim 1.5 wide.
      cairo_stroke_preserve(cr);
      cairo_set_source_rgba(cr, 0.95, 0.25, 0.3, 1);
      cairo_fill(cr);
    }
    caption(cr, "three spare lives", 128, 120);
    auto lock = paintPadlock(64);
    cairo_set_source_surface(cr, lock->surface(), 96, 140);
    cairo_paint(cr);
    caption(cr, "levels not reached yet", 128, 226);
    ctx.tree.writePicture(c, "mui/help/levels.png");
    writeStill(ctx, "mui/help/levels.xml", "mui/help/levels.png");
  }
  {
    Canvas c(256, 256);
    cairo_t* cr = c.cr();
    auto box = paintCheckBox(32);
    cairo_save(cr);
    cairo_translate(cr, 40, 40);
    cairo_scale(cr, 1.5, 1.5);
    // The clip is set in the scaled units, so it shows one 32 by 32 band as a square of 48 pixels.
    // Shifting the picture up by bandTop brings the wanted band into it.
    cairo_rectangle(cr, 0, 0, 32, 32);
    cairo_clip(cr);
    cairo_set_source_surface(cr, box->surface(), 0, -bandTop(3, 4, 32));  // checked
    cairo_paint(cr);
    cairo_restore(cr);
    drawOutlinedText(cr, Face::Sans, 18, "on", 100, 72, Align::Left, Rgba{1, 0.96, 0.86, 1}, Rgba{0, 0, 0.05, 0.8}, 1.2);
    paintTrack(cr, 40, 216, 150);
    auto knob = paintSliderKnob(32);
    // At y 134 the middle of a knob 32 high falls on the track at 150.
    cairo_set_source_surface(cr, knob->surface(), 140, 134);
    cairo_paint(cr);
    caption(cr, "music volume", 128, 196);
    ctx.tree.writePicture(c, "mui/help/options.png");
    writeStill(ctx, "mui/help/options.xml", "mui/help/options.png");
  }
}

}  // namespace

// Writes the pictures first, then builds the whole book in memory. The XML is saved after the last
// page has passed its check, so a page that overflows leaves no new help.xml.
void makeHelp(const ArtContext& ctx) {
  helpPictures(ctx);
  const std::vector<Page> pages = parseBook(readTextFile(ctx.source("help_book.txt")));
  if (pages.empty()) throw std::runtime_error("the help book has no pages");
  const Rgba gold = {1.0, 0.84, 0.4, 1}, cream = {1.0, 0.96, 0.86, 1};
  std::ostringstream xml;
  xml << "<?xml version=\"1.0\"?>\n<!-- The help book: one element per page, one per item. Made from "
         "assets/art/help_book.txt. -->\n<book>\n";
  for (const Page& page : pages) {
    xml << "  <page>\n";
    // The picture narrows the body alone. The title keeps the full width, since a picture of 256
    // begins at y 114, below it.
    const double width = page.picture.empty() ? kWideText : kNarrowText;
    if (!page.picture.empty()) {
      pictureItem(xml, page.picture, page.animated, kPictureCentreX, kBodyY + 118, page.pictureSize,
                  page.pictureSize);
    }
    textItem(xml, page.title, kLeft, kTitleY, kTitleSize, kWideText, 1, gold);
    std::string body;
    // The break goes between paragraphs, not before the first, so the body starts right at kBodyY.
    for (size_t i = 0; i < page.paragraphs.size(); ++i) body += (i ? kParagraphBreak : "") + page.paragraphs[i];
    const int lines = wrappedLines(ctx.font, body, kBodySize, width);
    // Lines step by the font size. The 17th line lies at 124 + 16 * 22 = 476 and fits; an 18th
    // would lie at 498, past 492.
    if (kBodyY + (lines - 1) * kBodySize > kBottom) {
      throw std::runtime_error("help page \"" + page.title + "\" needs " + std::to_string(lines) + " lines");
    }
    textItem(xml, body, kLeft, kBodyY, kBodySize, width, lines, cream);
    xml << "  </page>\n";
  }
  xml << "</book>\n";
  ctx.tree.writeText("mui/help.xml", xml.str());
}

}  // namespace artgen
