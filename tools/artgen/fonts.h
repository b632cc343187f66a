#pragma once
// The two faces the art is lettered in (DejaVu Sans Bold for labels and the
// game font, DejaVu Serif Bold for titles), loaded through FreeType, and the
// lettering helpers: plain, outlined and gilded text.
#include <cairo.h>

#include <string>

#include "canvas.h"

namespace artgen {

enum class Face { Sans, Serif };
enum class Align { Left, Center, Right };

class Fonts {
 public:
  Fonts();
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  cairo_font_face_t* face(Face f) const { return f == Face::Sans ? m_sans : m_serif; }
  static std::string sansPath();
  static std::string serifPath();

 private:
  void* m_library = nullptr;  // FT_Library, kept opaque here
  void* m_sansFace = nullptr;
  void* m_serifFace = nullptr;
  cairo_font_face_t* m_sans = nullptr;
  cairo_font_face_t* m_serif = nullptr;
};

const Fonts& fonts();

void useFont(cairo_t* cr, Face face, double size);
double textWidth(cairo_t* cr, Face face, double size, const std::string& text);
// Draws text with its baseline at y; x is the left edge, centre or right edge.
void drawText(cairo_t* cr, Face face, double size, const std::string& text, double x, double y, Align align,
              const Rgba& fill);
void drawOutlinedText(cairo_t* cr, Face face, double size, const std::string& text, double x, double y,
                      Align align, const Rgba& fill, const Rgba& outline, double outlineWidth);
// Warm gold lettering with a dark rim and a soft glow, for titles and buttons.
void drawGildedText(cairo_t* cr, Face face, double size, const std::string& text, double x, double y, Align align,
                    double brightness = 1.0);

}  // namespace artgen
