/*
 * Draws the characters 33 to 126 as white glyphs on a transparent picture, then reads that picture
 * back to learn their widths. The constructor runs draw() first, since the scan needs the finished
 * picture, and keeps the scanned widths and line height; glyphWidth and textWidth scale those to a
 * requested size. Drawing and scanning must agree on what counts as ink, which is alpha other than
 * zero, and on the clear columns and rows that part glyphs and lines.
 */
#include "game_font.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "fonts.h"

namespace artgen {

namespace {

constexpr double kFontPointSize = 34.0;  // lines come out about 40 pixels high
constexpr int kMarkerWidth = 2;
constexpr int kGlyphSpacing = 3;  // transparent columns between two glyphs
constexpr int kLineSpacing = 3;   // transparent rows between two lines

int nextPowerOfTwo(int v) {
  int p = 1;
  while (p < v) p *= 2;
  return p;
}

struct GlyphBox {
  char c;
  cairo_text_extents_t ext;
  int width;  // pixels the glyph takes in its slot
};

}  // namespace

GameFont::GameFont() {
  draw();
  const std::vector<GlyphRect> glyphs = scanFontPicture(*m_picture, &m_linePixels);
  // Widths are stored by position, so one glyph split in two or merged with its neighbour would
  // shift the widths of those after it.
  if (glyphs.size() != kGlyphCount) {
    throw std::runtime_error("font picture scans to " + std::to_string(glyphs.size()) + " glyphs instead of 94");
  }
  for (int i = 0; i < kGlyphCount; ++i) m_glyphPixels[i] = glyphs[i].right - glyphs[i].left;
}

void GameFont::draw() {
  Canvas probe(8, 8);
  useFont(probe.cr(), Face::Sans, kFontPointSize);
  std::vector<GlyphBox> boxes;
  double ascent = 0, descent = 0;
  for (int code = 33; code <= 126; ++code) {
    GlyphBox box{static_cast<char>(code), {}, 0};
    const char text[2] = {box.c, 0};
    cairo_text_extents(probe.cr(), text, &box.ext);
    // Two columns beyond the rounded-up ink leave a margin at both sides: ink 17.3 wide gets a
    // slot of 20.
    box.width = static_cast<int>(std::ceil(box.ext.width)) + 2;
    // Bearings count downwards from the baseline: a y_bearing of -25 with a height of 32 means 25
    // above it and 7 below.
    ascent = std::max(ascent, -box.ext.y_bearing);
    descent = std::max(descent, box.ext.y_bearing + box.ext.height);
    boxes.push_back(box);
  }
  cairo_text_extents_t cap;
  cairo_text_extents(probe.cr(), "H", &cap);

  const int ascentPx = static_cast<int>(std::ceil(ascent)) + 1;
  const int lineRows = ascentPx + static_cast<int>(std::ceil(descent)) + 1;
  // With 25 above and 7 below, ascentPx is 26 and lineRows 34, so the baseline lies 8/34, about
  // 0.235, up from the lower edge.
  m_descentFraction = (lineRows - ascentPx) / static_cast<double>(lineRows);
  m_capFraction = cap.height / lineRows;

  // Lay the glyphs out in reading order, trying the narrower picture first.
  const int width = 512;
  // The lines point into boxes, so boxes must not grow from here on.
  std::vector<std::vector<const GlyphBox*>> lines(1);
  int x = 1 + kMarkerWidth + kGlyphSpacing;
  for (const GlyphBox& box : boxes) {
    // Keeps the last two columns clear; the scan does not start a glyph in the last one.
    if (x + box.width + 2 > width) {
      lines.emplace_back();
      x = 1 + kMarkerWidth + kGlyphSpacing;
    }
    lines.back().push_back(&box);
    x += box.width + kGlyphSpacing;
  }
  const int usedRows = 1 + static_cast<int>(lines.size()) * (lineRows + kLineSpacing) + 1;
  m_picture = std::make_unique<Canvas>(width, nextPowerOfTwo(usedRows));
  cairo_t* cr = m_picture->cr();
  useFont(cr, Face::Sans, kFontPointSize);

  int top = 1;
  for (const auto& line : lines) {
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    // The scan skips the first inked run of a line as its marker. The bar's full height also holds
    // the line's rows together, whatever its glyphs leave blank.
    cairo_rectangle(cr, 1, top, kMarkerWidth, lineRows);  // the marker bar spans the whole line
    cairo_fill(cr);
    const double baseline = top + ascentPx;
    int slot = 1 + kMarkerWidth + kGlyphSpacing;
    for (const GlyphBox* box : line) {
      const char text[2] = {box->c, 0};
      cairo_save(cr);
      // The clip keeps soft edges out of the spacing columns, where ink would merge two glyphs in
      // the scan.
      cairo_rectangle(cr, slot, top, box->width, lineRows);
      cairo_clip(cr);
      cairo_move_to(cr, slot + 1 - box->ext.x_bearing, baseline);
      cairo_set_source_rgba(cr, 1, 1, 1, 1);
      cairo_show_text(cr, text);
      cairo_restore(cr);
      slot += box->width + kGlyphSpacing;
    }
    top += lineRows + kLineSpacing;
  }

  // A glyph made of separate strokes (the double quote) would scan as two
  // glyphs: tie its parts together with one nearly invisible pixel per gap.
  m_picture->flush();
  top = 1;
  for (const auto& line : lines) {
    int slot = 1 + kMarkerWidth + kGlyphSpacing;
    for (const GlyphBox* box : line) {
      int first = -1, last = -1;
      std::vector<bool> inked(box->width, false);
      for (int cx = 0; cx < box->width; ++cx) {
        for (int cy = top; cy < top + lineRows && !inked[cx]; ++cy) {
          unsigned char p[4];
          m_picture->pixel(slot + cx, cy, p);
          inked[cx] = p[3] != 0;
        }
        if (inked[cx]) {
          if (first < 0) first = cx;
          last = cx;
        }
      }
      // A slot without ink has first at -1 and is passed over. Ink in columns 1 to 4 and 8 to 11
      // gets bridge pixels in 5, 6 and 7.
      for (int cx = first; cx >= 0 && cx <= last; ++cx) {
        if (!inked[cx]) {
          const unsigned char bridge[4] = {255, 255, 255, 1};
          m_picture->setPixel(slot + cx, top + ascentPx - 1, bridge);
        }
      }
      slot += box->width + kGlyphSpacing;
    }
    top += lineRows + kLineSpacing;
  }
  m_picture->markDirty();
}

// The game's scan works on rows counted from the bottom, as it stores them.
std::vector<GlyphRect> scanFontPicture(const Canvas& pic, int* linePixels) {
  pic.flush();
  const int w = pic.width();
  const int h = pic.height();
  auto ink = [&](int col, int row) {
    unsigned char p[4];
    pic.pixel(col, h - 1 - row, p);
    return p[3] != 0;
  };
  auto rowHasInk = [&](int row) {
    for (int col = 0; col < w; ++col)
      if (ink(col, row)) return true;
    return false;
  };
  std::vector<GlyphRect> glyphs;
  int r = h - 1;
  while (true) {
    int top = r;
    while (top >= 0 && !rowHasInk(top)) --top;
    // No ink left gives -1. Until a line is found, linePixels keeps the caller's value.
    if (top <= 0) break;
    int bottom = top;
    while (bottom - 1 >= 0 && rowHasInk(bottom - 1)) --bottom;
    *linePixels = top - bottom;
    auto columnHasInk = [&](int col) {
      for (int row = bottom; row <= top; ++row)
        if (ink(col, row)) return true;
      return false;
    };
    int col = 0;
    while (col < w && !columnHasInk(col)) ++col;  // the marker
    while (col < w && columnHasInk(col)) ++col;
    while (true) {
      while (col < w - 1 && !columnHasInk(col)) ++col;
      if (col >= w - 1) break;
      const int start = col;
      while (col + 1 < w && columnHasInk(col + 1)) ++col;
      // Ink in columns 7 to 23 gives 6 and 24, a width of 18. Rows turn round to count from the
      // top: in a picture 256 high, row 254 becomes 1.
      glyphs.push_back(GlyphRect{start - 1, col + 1, h - 1 - top, h - 1 - bottom});
      ++col;
    }
    r = bottom - 1;
  }
  return glyphs;
}

double GameFont::glyphWidth(char c, double size) const {
  if (c < 33 || c > 126) return 0;
  // A glyph of 18 in a line of 36 is 11 wide at size 22.
  return m_glyphPixels[c - 33] / static_cast<double>(m_linePixels) * size;
}

double GameFont::textWidth(const std::string& text, double size) const {
  double width = 0;
  // The gap follows the last letter too, while a space adds none.
  for (char c : text) width += c == ' ' ? spaceWidth(size) : glyphWidth(c, size) + gap(size);
  return width;
}

}  // namespace artgen
