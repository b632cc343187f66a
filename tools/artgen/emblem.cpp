#include "emblem.h"

#include <cairo-svg.h>

#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "board_painter.h"
#include "canvas.h"
#include "image_io.h"

namespace artgen {
namespace {

// The sizes desktops ask for: menus (16 to 48), launchers and stores (64 to 256).
constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
// The emblem's ring as a share of the icon's half width: the ring's line and
// a little air stay inside the square, as icon themes like it.
constexpr double kRingShareOfHalf = 0.9;

void paintIcon(cairo_t* cr, double size) {
  const double half = size / 2;
  paintEmblem(cr, half, half, half * kRingShareOfHalf, false);
}

}  // namespace

void paintEmblem(cairo_t* cr, double cx, double cy, double radius, bool glowing) {
  // Every length below was drawn for a ring of radius 56.
  const double s = radius / 56;
  if (glowing) glow(cr, cx, cy, 90 * s, rgb(0xffd35a), 0.35);
  cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 0.03, 0.08, 0.18, 1);
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 0.95, 0.78, 0.35, 1);
  cairo_set_line_width(cr, 3 * s);
  cairo_stroke(cr);
  for (int i = 0; i < 8; ++i) {
    const double a = i * M_PI / 4;
    paintBall(cr, cx + std::cos(a) * 40 * s, cy + std::sin(a) * 40 * s, 9 * s, (i * 3) % kRegularColours, 0.1);
  }
  star(cr, cx, cy + 2 * s, 24 * s, 10 * s, 5, 0);
  cairo_set_source_rgba(cr, 1, 0.88, 0.45, 1);
  cairo_fill(cr);
}

void writeIcons(const std::string& folder, const std::string& applicationId) {
  namespace fs = std::filesystem;
  for (int size : kIconSizes) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    const fs::path dir = fs::path(folder) / "hicolor" / name / "apps";
    fs::create_directories(dir);
    Canvas canvas(size, size);
    paintIcon(canvas.cr(), size);
    writePng(canvas, (dir / (applicationId + ".png")).string());
  }
  const fs::path scalable = fs::path(folder) / "hicolor" / "scalable" / "apps";
  fs::create_directories(scalable);
  const std::string svgPath = (scalable / (applicationId + ".svg")).string();
  constexpr double kSvgSize = 256;
  cairo_surface_t* surface = cairo_svg_surface_create(svgPath.c_str(), kSvgSize, kSvgSize);
  cairo_t* cr = cairo_create(surface);
  paintIcon(cr, kSvgSize);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error(svgPath + ": " + cairo_status_to_string(status));
}

}  // namespace artgen
