/*
 * Opens two DejaVu faces with FreeType, wraps them for cairo and letters text with them. One
 * shared object holds the faces; fonts() builds it on the first call and keeps it until the
 * program ends. The measuring and drawing functions begin with useFont, which puts face, size and
 * rendering options on the context, and alignedX then measures with that state. A font file that
 * does not open ends in an exception.
 */
#include "fonts.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace artgen {

namespace {

// The FreeType face is handed out through ftFace because the cairo face does not own it: it must
// stay open while the cairo face is in use, and the caller closes it.
cairo_font_face_t* makeFace(FT_Library library, const std::string& path, void** ftFace) {
  FT_Face face = nullptr;
  if (FT_New_Face(library, path.c_str(), 0, &face) != 0) {
    throw std::runtime_error("cannot open the font " + path + " (Debian package fonts-dejavu-core)");
  }
  *ftFace = face;
  return cairo_ft_font_face_create_for_ft_face(face, 0);
}

// Measures with the font the context holds, so useFont must run first. With an advance of 80 and x
// 200, text starts at 200, 160 or 120 for left, centre and right.
double alignedX(cairo_t* cr, const std::string& text, double x, Align align) {
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text.c_str(), &ext);
  switch (align) {
    case Align::Left: return x;
    case Align::Center: return x - ext.x_advance / 2;
    case Align::Right: return x - ext.x_advance;
  }
  return x;
}

}  // namespace

std::string Fonts::sansPath() { return std::string(VELMORA_ART_FONT_DIR) + "/DejaVuSans-Bold.ttf"; }
std::string Fonts::serifPath() { return std::string(VELMORA_ART_FONT_DIR) + "/DejaVuSerif-Bold.ttf"; }

Fonts::Fonts() {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) throw std::runtime_error("FreeType did not start");
  m_library = library;
  m_sans = makeFace(library, sansPath(), &m_sansFace);
  m_serif = makeFace(library, serifPath(), &m_serifFace);
}

Fonts::~Fonts() {
  // The cairo faces go first, as they use the FreeType faces, which in turn belong to the library.
  cairo_font_face_destroy(m_sans);
  cairo_font_face_destroy(m_serif);
  FT_Done_Face(static_cast<FT_Face>(m_sansFace));
  FT_Done_Face(static_cast<FT_Face>(m_serifFace));
  FT_Done_FreeType(static_cast<FT_Library>(m_library));
}

const Fonts& fonts() {
  static const Fonts instance;
  return instance;
}

void useFont(cairo_t* cr, Face face, double size) {
  cairo_set_font_face(cr, fonts().face(face));
  cairo_set_font_size(cr, size);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}

double textWidth(cairo_t* cr, Face face, double size, const std::string& text) {
  useFont(cr, face, size);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text.c_str(), &ext);
  return ext.x_advance;
}

void drawText(cairo_t* cr, Face face, double size, const std::string& text, double x, double y, Align align,
              const Rgba& fill) {
  useFont(cr, face, size);
  cairo_move_to(cr, alignedX(cr, text, x, align), y);
  setColor(cr, fill);
  cairo_show_text(cr, text.c_str());
  // cairo_show_text leaves a current point after the text; a following arc would be joined to it
  // by a line.
  cairo_new_path(cr);
}

void drawOutlinedText(cairo_t* cr, Face face, double size, const std::string& text, double x, double y,
                      Align align, const Rgba& fill, const Rgba& outline, double outlineWidth) {
  useFont(cr, face, size);
  cairo_move_to(cr, alignedX(cr, text, x, align), y);
  cairo_text_path(cr, text.c_str());
  setColor(cr, outline);
  // The stroke is centred on the letter's edge and the fill covers its inner half, so an outline
  // of 1.2 is stroked 2.4 wide.
  cairo_set_line_width(cr, outlineWidth * 2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
  setColor(cr, fill);
  cairo_fill(cr);
}

void drawGildedText(cairo_t* cr, Face face, double size, const std::string& text, double x, double y, Align align,
                    double brightness) {
  useFont(cr, face, size);
  const double left = alignedX(cr, text, x, align);
  cairo_font_extents_t fe;
  cairo_font_extents(cr, &fe);
  // Soft dark halo so the letters stand off any background.
  cairo_save(cr);
  cairo_move_to(cr, left, y);
  cairo_text_path(cr, text.c_str());
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Widest first: size 40 gives strokes 8.4, 5.6 and 2.8 wide, whose overlap darkens towards the
  // letters.
  for (int i = 3; i >= 1; --i) {
    cairo_set_source_rgba(cr, 0.02, 0.03, 0.08, 0.18);
    cairo_set_line_width(cr, size * 0.07 * i);
    cairo_stroke_preserve(cr);
  }
  cairo_set_source_rgba(cr, 0.16, 0.09, 0.02, 1);
  cairo_set_line_width(cr, std::max(1.5, size * 0.07));
  cairo_stroke_preserve(cr);
  const double top = y - fe.ascent * 0.8;
  cairo_pattern_t* gold = cairo_pattern_create_linear(0, top, 0, y + fe.descent * 0.3);
  auto stop = [&](double at, unsigned hex) {
    const Rgba c = lighter(rgb(hex), brightness > 1 ? brightness - 1 : 0);
    const Rgba d = brightness < 1 ? darker(c, 1 - brightness) : c;
    cairo_pattern_add_color_stop_rgb(gold, at, d.r, d.g, d.b);
  };
  stop(0.0, 0xfff6c8);
  stop(0.45, 0xffd35a);
  stop(0.55, 0xe0a52a);
  stop(1.0, 0xffe08a);
  cairo_set_source(cr, gold);
  cairo_fill(cr);
  cairo_pattern_destroy(gold);
  cairo_restore(cr);
  cairo_new_path(cr);
}

}  // namespace artgen
