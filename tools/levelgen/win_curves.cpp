/*
 * Draws win shares as a line chart with cairo and saves it as a PNG. drawWinCurves first finds
 * which bots have figures within the level range, then paints in layers on one context:
 * background, axes, shaded band, curves, key. xOf and yOf map levels and percentages to pixels for
 * the grid, band and curves alike, so these line up. Colour, font and dash are state of the shared
 * context, so a helper that changes the font or dash puts it back before returning.
 */
#include "win_curves.h"

#include <cairo.h>

#include <memory>

namespace LevelGen {
namespace {

// The 44 pixels below kBottom hold the level numbers, with their baseline at 412, and the axis
// name and key, with theirs at 432.
constexpr int kWidthPx = 960;
constexpr int kHeightPx = 440;
// The plotting area inside the picture; the rest holds the title, the axes'
// labels and the key.
constexpr double kLeft = 56, kRight = 940, kTop = 40, kBottom = 396;

struct Rgb {
    double r, g, b;
};

// Strong, casual, novice: told apart by colour and by dash, so the picture
// still reads in grey.
constexpr Rgb kBotColours[kBotCount] = {{0.15, 0.35, 0.75}, {0.85, 0.40, 0.05}, {0.20, 0.60, 0.25}};
// Dash length in pixels, used for both stroke and gap; 0 means a solid line.
constexpr double kBotDashes[kBotCount] = {0, 0, 5};

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

// Subtracting 0.5 centres a level in its own slot: with 100 levels a slot is 8.84 pixels wide, so
// level 1 lies at 60.42 and level 100 at 935.58, both inside the frame.
double xOf(int level, int levelCount) {
    return kLeft + (kRight - kLeft) * (level - 0.5) / levelCount;
}

// Cairo's y grows downwards, so 0 percent maps to 396, 50 to 218 and 100 to 40.
double yOf(double percent) {
    return kBottom - (kBottom - kTop) * percent / 100.0;
}

void text(cairo_t* cr, double x, double y, const std::string& s, double size, bool centred = false) {
    cairo_set_font_size(cr, size);
    if (centred) {
        cairo_text_extents_t e;
        cairo_text_extents(cr, s.c_str(), &e);
        // The ink starts x_bearing right of the pen, so both terms are needed: width 20 and
        // bearing 1 at x = 100 put the pen at 89 and the ink from 90 to 110.
        x -= e.width / 2 + e.x_bearing;
    }
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, s.c_str());
}

void drawAxes(cairo_t* cr, int levelCount) {
    cairo_set_line_width(cr, 1.0);
    for (int percent = 0; percent <= 100; percent += 20) {
        cairo_set_source_rgb(cr, 0.82, 0.82, 0.80);
        cairo_move_to(cr, kLeft, yOf(percent));
        cairo_line_to(cr, kRight, yOf(percent));
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        text(cr, kLeft - 40, yOf(percent) + 4, std::to_string(percent) + "%", 12);
    }
    // Chapter boundaries, labelled with the last level of each chapter.
    for (int level = 10; level <= levelCount; level += 10) {
        // No half-slot shift here, unlike xOf: of 100 levels, the line for 10 falls at 144.4,
        // midway between the points of levels 10 and 11.
        const double x = kLeft + (kRight - kLeft) * level / levelCount;
        cairo_set_source_rgb(cr, 0.82, 0.82, 0.80);
        cairo_move_to(cr, x, kTop);
        cairo_line_to(cr, x, kBottom);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        text(cr, x, kBottom + 16, std::to_string(level), 12, true);
    }
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    cairo_rectangle(cr, kLeft, kTop, kRight - kLeft, kBottom - kTop);
    cairo_stroke(cr);
    text(cr, (kLeft + kRight) / 2, kBottom + 36, "level", 13, true);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    text(cr, kLeft, 24, "Share of games won per level, by bot (shaded: casual bot's 95% band)", 14);
    // The key is drawn later with whatever face is selected, so the bold of the title must not
    // stay on.
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
}

// Guards the lookups elsewhere: results.at throws for an absent level, and zero games would make
// sharePercent divide by zero.
bool measured(const std::map<int, LevelFigures>& results, int level, int bot) {
    const auto found = results.find(level);
    return found != results.end() && found->second.measured[bot] && found->second.bots[bot].games > 0;
}

double sharePercent(const std::map<int, LevelFigures>& results, int level, int bot) {
    const BotFigures& b = results.at(level).bots[bot];
    return 100.0 * b.wins / b.games;
}

// The band is drawn level by level as quadrilaterals, so a gap in the
// figures leaves a gap in the band too.
void drawBand(cairo_t* cr, const std::map<int, LevelFigures>& results, int levelCount, int bot) {
    const Rgb c = kBotColours[bot];
    cairo_set_source_rgba(cr, c.r, c.g, c.b, 0.20);
    // Each step joins a level to the next, so the loop ends one short of levelCount, and a level
    // with no measured neighbour gets no band.
    for (int level = 1; level < levelCount; ++level) {
        if (!measured(results, level, bot) || !measured(results, level + 1, bot)) continue;
        const BotFigures& a = results.at(level).bots[bot];
        const BotFigures& b = results.at(level + 1).bots[bot];
        const WinBand ba = wilsonBand(a.wins, a.games);
        const WinBand bb = wilsonBand(b.wins, b.games);
        cairo_move_to(cr, xOf(level, levelCount), yOf(ba.low));
        cairo_line_to(cr, xOf(level + 1, levelCount), yOf(bb.low));
        // The corners run along the low edge and back along the high one; another order would make
        // the outline cross itself.
        cairo_line_to(cr, xOf(level + 1, levelCount), yOf(bb.high));
        cairo_line_to(cr, xOf(level, levelCount), yOf(ba.high));
        cairo_close_path(cr);
        cairo_fill(cr);
    }
}

void drawCurve(cairo_t* cr, const std::map<int, LevelFigures>& results, int levelCount, int bot) {
    const Rgb c = kBotColours[bot];
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
    cairo_set_line_width(cr, 2.0);
    // Cairo rejects a dash pattern made only of zeros and puts the context in an error state, so
    // solid lines skip this call.
    if (kBotDashes[bot] > 0) cairo_set_dash(cr, &kBotDashes[bot], 1, 0);
    bool drawing = false;
    for (int level = 1; level <= levelCount; ++level) {
        if (!measured(results, level, bot)) {
            // The next measured level then starts a new subpath instead of being joined across the
            // gap.
            drawing = false;
            continue;
        }
        const double x = xOf(level, levelCount);
        const double y = yOf(sharePercent(results, level, bot));
        if (drawing) cairo_line_to(cr, x, y);
        else cairo_move_to(cr, x, y);
        drawing = true;
    }
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
}

// The key sits under the plot's right half, clear of the axis name.
void drawKey(cairo_t* cr, const bool shown[kBotCount]) {
    // Room for three slots of 110 pixels, starting at 610. Bots without figures take no slot, so
    // those that follow move left.
    double x = kRight - 3 * 110;
    for (int bot = 0; bot < kBotCount; ++bot) {
        if (!shown[bot]) continue;
        const Rgb c = kBotColours[bot];
        cairo_set_source_rgb(cr, c.r, c.g, c.b);
        cairo_set_line_width(cr, 2.0);
        if (kBotDashes[bot] > 0) cairo_set_dash(cr, &kBotDashes[bot], 1, 0);
        cairo_move_to(cr, x, kBottom + 32);
        cairo_line_to(cr, x + 28, kBottom + 32);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        text(cr, x + 34, kBottom + 36, kBotNames[bot], 12);
        x += 110;
    }
}

}  // namespace

bool drawWinCurves(const std::map<int, LevelFigures>& results, int levelCount, const std::string& pngPath) {
    bool shown[kBotCount] = {};
    bool any = false;
    for (int bot = 0; bot < kBotCount; ++bot) {
        // Stops at the bot's first measured level. Figures for levels beyond levelCount do not
        // count, as they would not be drawn.
        for (int level = 1; level <= levelCount && !shown[bot]; ++level) shown[bot] = measured(results, level, bot);
        any = any || shown[bot];
    }
    // Leaves before anything is created, so an existing picture at pngPath stays untouched.
    if (!any || levelCount <= 0) return false;
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidthPx, kHeightPx), cairo_surface_destroy);
    Context context(cairo_create(surface.get()), cairo_destroy);
    cairo_t* cr = context.get();
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    drawAxes(cr, levelCount);
    // The band goes under the curves so that its tint does not dull the lines.
    if (shown[1]) drawBand(cr, results, levelCount, 1);
    for (int bot = 0; bot < kBotCount; ++bot) {
        if (shown[bot]) drawCurve(cr, results, levelCount, bot);
    }
    drawKey(cr, shown);
    return cairo_surface_write_to_png(surface.get(), pngPath.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace LevelGen
