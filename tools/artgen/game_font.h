#pragma once
// The game's bitmap font picture, "mui/font.tga": the characters "!" to "~"
// in reading order, each line led by a marker bar, glyphs and lines parted by
// transparent columns and rows. The generator also reads its own picture back
// the way the game scans it, which yields the metrics the game will use, so
// window art can leave the right room for the texts the game draws.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "canvas.h"

namespace artgen {

// One glyph's rectangle in a font picture, in rows counted from the top.
struct GlyphRect {
  int left, right;  // the scan's margin columns included (start - 1 .. end + 1)
  int top, bottom;  // the line's inked rows
};

// Scans a font picture exactly as the game does; answers every glyph found
// (the game keeps the first 94) and the line height of the last line.
std::vector<GlyphRect> scanFontPicture(const Canvas& picture, int* linePixels);

class GameFont {
 public:
  static constexpr int kGlyphCount = 94;

  // Draws the picture; throws if scanning it back does not give 94 glyphs.
  GameFont();
  const Canvas& picture() const { return *m_picture; }

  // The same measures as the game's text code at a glyph height of size.
  double glyphWidth(char c, double size) const;
  // As the game spaces its text: a word space half the width of "A", a gap
  // of 0.03 of it between letters.
  double spaceWidth(double size) const { return 0.5 * glyphWidth('A', size); }
  double gap(double size) const { return 0.03 * glyphWidth('A', size); }
  double textWidth(const std::string& text, double size) const;
  // Where the baseline of the letters falls inside a line of the given size,
  // measured up from the text's lower edge (the y the game is given).
  double descentFraction() const { return m_descentFraction; }
  double capHeightFraction() const { return m_capFraction; }

 private:
  void draw();

  std::unique_ptr<Canvas> m_picture;
  std::array<int, kGlyphCount> m_glyphPixels{};  // right - left of every glyph (its width factor at size 1 times the line height)
  int m_linePixels = 1;                           // top - bottom of a line
  double m_descentFraction = 0.2;
  double m_capFraction = 0.7;
};

}  // namespace artgen
