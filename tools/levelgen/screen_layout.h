// Where a board may put its cells on the game screen: every cell tile on the
// screen and clear of the regions the game draws over the board. The cell
// centres are the board's own (FieldGeometry) and the regions the game
// screen's (GameScreenRegions). Shared by the level generator and the level
// tests, so both judge alike.
#pragma once

#include "game/rules/field_geometry.h"
#include "game/rules/screen_regions.h"

namespace ScreenLayout {

using Rect = GameScreenRegions::Rect;

constexpr int kMaxRows = 15;   // more rows than this run off the top or bottom
constexpr int kMaxWidth = 19;  // a longer middle row runs off the right edge

// A cell tile is a pointy hexagon 40 pixels wide; its corners reach
// 40 / sqrt(3) = 23.1 pixels above and below the centre.
constexpr float kCellHalfWidthPx = FieldGeometry::kHalfCellPx;
constexpr float kCellHalfHeightPx = 23.1f;
constexpr float kScreenMarginPx = 4.0f;

struct Point {
    float x, y;
};

// Centre of position (row, col) on a board of `rows` rows and middle-row
// length `width`, as the game places it.
inline Point cellCentre(int rows, int width, int row, int col) {
    const Vec4 centre = FieldGeometry(rows, width).cellCentre(row, col);
    return {centre.x, centre.y};
}

inline Rect cellFootprint(Point centre) {
    return {centre.x - kCellHalfWidthPx, centre.y - kCellHalfHeightPx,
            centre.x + kCellHalfWidthPx, centre.y + kCellHalfHeightPx, "cell"};
}

inline bool insideScreen(const Rect& r) {
    return r.left >= kScreenMarginPx && r.top >= kScreenMarginPx &&
           r.right <= GameScreenRegions::kWidthPx - kScreenMarginPx &&
           r.bottom <= GameScreenRegions::kHeightPx - kScreenMarginPx;
}

// Name of the first screen region the cell's tile would cover, or nullptr
// when the tile is on screen and clear of every region.
inline const char* placementProblem(Point centre) {
    const Rect tile = cellFootprint(centre);
    if (!insideScreen(tile)) return "screen edge";
    for (const Rect& hud : GameScreenRegions::kHud) {
        if (tile.overlaps(hud)) return hud.name;
    }
    return nullptr;
}

}  // namespace ScreenLayout
