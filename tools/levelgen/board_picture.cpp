/*
 * Renders finished levels in two forms: lines of characters read from the board's cell map, and a
 * PNG sheet painted with cairo from the level file's map string. drawBoardSheet places the tiles,
 * writes a title in sheet pixels, then shifts and scales the context so that drawScreenRegions and
 * drawCells can work in game screen pixels. The regions go first, because the cells are painted
 * over them.
 */
#include "board_picture.h"

#include <cairo.h>

#include <cmath>
#include <memory>

#include "screen_layout.h"

namespace LevelGen {
namespace {

constexpr double kTileScale = 0.4;
constexpr int kTileWidthPx = 320;   // 800 x 0.4
constexpr int kTileHeightPx = 240;  // 600 x 0.4
constexpr int kTitleHeightPx = 22;
constexpr int kGapPx = 10;
constexpr int kTilesPerRow = 3;

struct Rgb {
    double r, g, b;
};

Rgb colourOf(CellState s) {
    switch (s) {
        case CellState::Dirty: return {0.55, 0.38, 0.22};
        case CellState::Worn: return {0.85, 0.68, 0.35};
        case CellState::Clean: return {0.55, 0.85, 0.95};
        case CellState::Locked: return {0.35, 0.35, 0.42};
    }
    // drawCells casts raw map characters, so a value outside the enum can get here; it shows as
    // magenta.
    return {1, 0, 1};
}

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

// Corners lie at 30, 90, 150 degrees and so on, which puts points at top and bottom. The path
// stays on the context for the caller to fill or stroke.
void hexagonPath(cairo_t* cr, double cx, double cy, double radius) {
    for (int i = 0; i < 6; ++i) {
        const double a = M_PI / 180.0 * (60.0 * i + 30.0);
        const double x = cx + radius * std::cos(a);
        const double y = cy + radius * std::sin(a);
        if (i == 0) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void drawScreenRegions(cairo_t* cr) {
    cairo_set_source_rgb(cr, 0.10, 0.12, 0.20);
    cairo_rectangle(cr, 0, 0, GameScreenRegions::kWidthPx, GameScreenRegions::kHeightPx);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
    for (const auto& r : GameScreenRegions::kHud) {
        cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
        cairo_fill(cr);
    }
}

// Map characters carry no position, so k must step through them in the same row and column order
// in which layOut wrote them. It advances in the loop header, so a hole skipped by continue still
// uses up its character.
void drawCells(cairo_t* cr, const LevelFile& file) {
    std::size_t k = 0;
    for (int row = 0; row < file.rows; ++row) {
        for (int col = 0; col < rowLength(file.rows, file.width, row); ++col, ++k) {
            const char ch = file.map[k];
            if (ch == '.') continue;
            const auto p = ScreenLayout::cellCentre(file.rows, file.width, row, col);
            const Rgb c = colourOf(static_cast<CellState>(ch));
            // Radius 21.5 gives a hexagon about 37.2 pixels wide; with the 2 pixel outline that is
            // 39.2, just inside the 40 pixels between neighbouring centres.
            hexagonPath(cr, p.x, p.y, 21.5);
            cairo_set_source_rgb(cr, c.r, c.g, c.b);
            cairo_fill_preserve(cr);
            cairo_set_source_rgb(cr, 0.05, 0.05, 0.08);
            cairo_set_line_width(cr, 2.0);
            cairo_stroke(cr);
            if (ch == static_cast<char>(CellState::Locked)) {
                cairo_set_source_rgb(cr, 0.95, 0.85, 0.3);
                cairo_rectangle(cr, p.x - 6, p.y - 3, 12, 10);
                cairo_fill(cr);
                // y grows downwards, so the angles from pi to 2 pi trace the upper half circle,
                // the bow of the padlock.
                cairo_arc(cr, p.x, p.y - 3, 5, M_PI, 2 * M_PI);
                cairo_set_line_width(cr, 2.5);
                cairo_stroke(cr);
            }
        }
    }
}

void drawTitle(cairo_t* cr, const BuiltLevel& level, double x, double y) {
    const std::string title = "Level " + std::to_string(level.design.number) + ": " + level.design.name;
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 13);
    cairo_move_to(cr, x, y + 15);
    cairo_show_text(cr, title.c_str());
}

}  // namespace

std::string boardAsText(const BuiltLevel& level) {
    std::string out = "level " + std::to_string(level.design.number) + " " + level.design.name + ": " +
                      std::to_string(level.file.cells) + " cells, " + std::to_string(level.file.rows) +
                      " rows, width " + std::to_string(level.file.width) + "\n";
    for (int d = -7; d <= 7; ++d) {
        std::string line;
        for (int u = -18; u <= 18; ++u) {
            // u counts half cells, so only positions whose u and d have equal parity exist. The
            // rest become blanks, which shifts odd rows by one character.
            const auto found = level.board.find(HexCell{d, u});
            if (found != level.board.end()) line += static_cast<char>(found->second);
            else line += ((u - d) % 2 == 0) ? '.' : ' ';
        }
        out += line + "\n";
    }
    return out;
}

bool drawBoardSheet(const std::vector<const BuiltLevel*>& levels, const std::string& pngPath) {
    const int count = static_cast<int>(levels.size());
    const int columns = count < kTilesPerRow ? count : kTilesPerRow;
    // Rounds up: 7 boards give (7 + 2) / 3 = 3 rows, so a sheet of 1000 by 826 pixels. No boards
    // at all give a blank 10 by 10 sheet.
    const int rows = (count + kTilesPerRow - 1) / kTilesPerRow;
    const int width = kGapPx + columns * (kTileWidthPx + kGapPx);
    const int height = kGapPx + rows * (kTileHeightPx + kTitleHeightPx + kGapPx);
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height), cairo_surface_destroy);
    Context cr(cairo_create(surface.get()), cairo_destroy);
    cairo_set_source_rgb(cr.get(), 0.93, 0.93, 0.90);
    cairo_paint(cr.get());
    for (int i = 0; i < count; ++i) {
        const double x = kGapPx + (i % kTilesPerRow) * (kTileWidthPx + kGapPx);
        const double y = kGapPx + (i / kTilesPerRow) * (kTileHeightPx + kTitleHeightPx + kGapPx);
        drawTitle(cr.get(), *levels[i], x, y);
        cairo_save(cr.get());
        // Shift before scale: the offset is then in sheet pixels, not shrunk by 0.4. The save and
        // restore round it stop one tile's transform from adding to the next.
        cairo_translate(cr.get(), x, y + kTitleHeightPx);
        cairo_scale(cr.get(), kTileScale, kTileScale);
        drawScreenRegions(cr.get());
        drawCells(cr.get(), levels[i]->file);
        cairo_restore(cr.get());
    }
    return cairo_surface_write_to_png(surface.get(), pngPath.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace LevelGen
