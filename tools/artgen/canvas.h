#pragma once
// A cairo drawing surface (32-bit ARGB, premultiplied) with its context, plus
// the few drawing helpers every picture of the game shares.
#include <cairo.h>

#include <string>

namespace artgen {

struct Rgba {
  double r = 0, g = 0, b = 0, a = 1;
};

Rgba rgb(unsigned hex, double alpha = 1.0);
Rgba mix(const Rgba& a, const Rgba& b, double t);
Rgba lighter(const Rgba& c, double t);  // towards white
Rgba darker(const Rgba& c, double t);   // towards black

class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* cr() const { return m_cr; }
  cairo_surface_t* surface() const { return m_surface; }
  int width() const { return m_width; }
  int height() const { return m_height; }

  // Finishes pending drawing; call before reading pixels.
  void flush() const;
  // Straight (not premultiplied) RGBA of one pixel, rows from the top.
  void pixel(int x, int y, unsigned char rgba[4]) const;
  // Writes straight into the pixels: flush() before and markDirty() after a batch.
  void setPixel(int x, int y, const unsigned char rgba[4]);
  void markDirty();

 private:
  int m_width;
  int m_height;
  cairo_surface_t* m_surface;
  cairo_t* m_cr;
};

void setColor(cairo_t* cr, const Rgba& c);
void setColor(cairo_t* cr, const Rgba& c, double alpha);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// A regular polygon path (pointy side up when rotation is 0).
void polygon(cairo_t* cr, double cx, double cy, double radius, int sides, double rotationRad);
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotationRad);
// Soft round glow: a radial gradient from colour at the centre to nothing.
void glow(cairo_t* cr, double cx, double cy, double radius, const Rgba& c, double alpha);

}  // namespace artgen
