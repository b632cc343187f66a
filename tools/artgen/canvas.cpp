/*
 * Provides colour arithmetic, an owned cairo image with access to its pixels, and path and glow
 * helpers. Colours are straight values from 0 to 1, while the image stores premultiplied 32-bit
 * words; pixel and setPixel convert between the two. The shape helpers only append a closed path
 * for the caller to paint, but glow paints at once and replaces the current source.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace artgen {

// Reads 0xRRGGBB, so 0xff8000 becomes 1, 0.502, 0. Bits above the lowest 24 are ignored.
Rgba rgb(unsigned hex, double alpha) {
  return {((hex >> 16) & 0xff) / 255.0, ((hex >> 8) & 0xff) / 255.0, (hex & 0xff) / 255.0, alpha};
}

// Moves from a at t = 0 to b at t = 1, alpha included. There is no clamping, so t outside that
// range overshoots.
Rgba mix(const Rgba& a, const Rgba& b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The target takes the alpha of c, so only the colour moves and the transparency stays.
Rgba lighter(const Rgba& c, double t) { return mix(c, Rgba{1, 1, 1, c.a}, t); }
Rgba darker(const Rgba& c, double t) { return mix(c, Rgba{0, 0, 0, c.a}, t); }

Canvas::Canvas(int width, int height)
    : m_width(width),
      m_height(height),
      m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      m_cr(cairo_create(m_surface)) {
  // Checking after cairo_create works because cairo returns an error object for a bad surface
  // instead of failing.
  if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("cairo could not create a surface");
  }
}

Canvas::~Canvas() {
  cairo_destroy(m_cr);
  cairo_surface_destroy(m_surface);
}

void Canvas::flush() const { cairo_surface_flush(m_surface); }

void Canvas::markDirty() { cairo_surface_mark_dirty(m_surface); }

void Canvas::pixel(int x, int y, unsigned char rgba[4]) const {
  const unsigned char* data = cairo_image_surface_get_data(m_surface);
  const int stride = cairo_image_surface_get_stride(m_surface);
  // The stride is in bytes and may include padding, so the row is found before the cast to words.
  // Coordinates are not checked.
  const auto* p = reinterpret_cast<const uint32_t*>(data + y * stride) + x;
  const uint32_t v = *p;
  const unsigned a = v >> 24;
  auto unpremultiply = [a](unsigned c) -> unsigned char {
    // Adding a / 2 rounds to nearest: a stored 64 at alpha 128 gives 128. Alpha 0 would divide by
    // zero and yields 0.
    return a == 0 ? 0 : static_cast<unsigned char>(std::min(255u, (c * 255 + a / 2) / a));
  };
  rgba[0] = unpremultiply((v >> 16) & 0xff);
  rgba[1] = unpremultiply((v >> 8) & 0xff);
  rgba[2] = unpremultiply(v & 0xff);
  rgba[3] = static_cast<unsigned char>(a);
}

void Canvas::setPixel(int x, int y, const unsigned char rgba[4]) {
  unsigned char* data = cairo_image_surface_get_data(m_surface);
  const int stride = cairo_image_surface_get_stride(m_surface);
  auto* p = reinterpret_cast<uint32_t*>(data + y * stride) + x;
  const unsigned a = rgba[3];
  // Reverse of the step in pixel: 128 at alpha 128 is stored as 64. The pixel is replaced, not
  // blended.
  auto premultiply = [a](unsigned c) { return (c * a + 127) / 255; };
  *p = (a << 24) | (premultiply(rgba[0]) << 16) | (premultiply(rgba[1]) << 8) | premultiply(rgba[2]);
}

void setColor(cairo_t* cr, const Rgba& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }
void setColor(cairo_t* cr, const Rgba& c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Keeps opposite corners from overlapping; a large radius gives a pill shape.
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
  cairo_close_path(cr);
}

void polygon(cairo_t* cr, double cx, double cy, double radius, int sides, double rotationRad) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < sides; ++i) {
    const double a = rotationRad - M_PI / 2 + i * 2 * M_PI / sides;
    cairo_line_to(cr, cx + radius * std::cos(a), cy + radius * std::sin(a));
  }
  cairo_close_path(cr);
}

void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotationRad) {
  cairo_new_sub_path(cr);
  // Even steps use the outer radius and odd ones the inner, so five points make ten corners.
  for (int i = 0; i < points * 2; ++i) {
    const double a = rotationRad - M_PI / 2 + i * M_PI / points;
    const double r = (i % 2 == 0) ? outer : inner;
    cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

void glow(cairo_t* cr, double cx, double cy, double radius, const Rgba& c, double alpha) {
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
  cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, alpha);
  cairo_pattern_add_color_stop_rgba(p, 0.35, c.r, c.g, c.b, alpha * 0.55);
  cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
  cairo_set_source(cr, p);
  cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

}  // namespace artgen
