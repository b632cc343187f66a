// Where a board may put its cells on the 800 by 600 game screen: the board's
// pixel geometry and the screen regions that the game draws over the board
// (score, lives and level plaques, the streak meter, the main-menu button).
// Shared by the level generator and the level tests, so both judge alike.
#pragma once

#include <array>
#include <cmath>

namespace ScreenLayout {

struct Rect {
    float left, top, right, bottom;
    const char* name;
    bool overlaps(const Rect& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
};

constexpr float kScreenWidthPx = 800.0f;
constexpr float kScreenHeightPx = 600.0f;
constexpr float kOriginXPx = 40.0f;
constexpr float kOriginYPx = 300.0f;
constexpr float kCellWidthPx = 40.0f;
constexpr float kHalfCellPx = 20.0f;
constexpr int kMaxRows = 15;   // more rows than this run off the top or bottom
constexpr int kMaxWidth = 19;  // a longer middle row runs off the right edge

// A cell tile is a pointy hexagon 40 pixels wide; its corners reach
// 40 / sqrt(3) = 23.1 pixels above and below the centre.
constexpr float kCellHalfWidthPx = 20.0f;
constexpr float kCellHalfHeightPx = 23.1f;
constexpr float kScreenMarginPx = 4.0f;

// Regions the game screen draws over the board. The main-menu button sits in
// the bottom-right corner; its window description file must place it there.
// The plaques leave room for a seven-digit score in the 24-pixel font.
constexpr std::array<Rect, 7> kHudRegions = {{
    {20.0f, 30.0f, 150.0f, 70.0f, "score"},
    {30.0f, 80.0f, 100.0f, 120.0f, "lives"},
    {20.0f, 130.0f, 90.0f, 166.0f, "level number"},
    {8.0f, 546.0f, 124.0f, 592.0f, "cells-left counter"},
    {660.0f, 4.0f, 796.0f, 140.0f, "streak meter"},
    {648.0f, 44.0f, 692.0f, 86.0f, "streak countdown"},
    {672.0f, 548.0f, 792.0f, 592.0f, "main-menu button"},
}};

// The board's row height, computed once in single precision as the board does.
inline float rowHeightPx() {
    static const float kRowHeight = std::sqrt(1200.0f) + 1.1f;
    return kRowHeight;
}

struct Point {
    float x, y;
};

// Centre of position (row, col) on a board of `rows` rows.
inline Point cellCentre(int rows, int row, int col) {
    const int mid = rows / 2;
    const int d = row - mid;
    const int ad = d < 0 ? -d : d;
    return {static_cast<float>(ad) * kHalfCellPx + static_cast<float>(col) * kCellWidthPx + kOriginXPx,
            static_cast<float>(d) * rowHeightPx() + kOriginYPx};
}

inline Rect cellFootprint(Point centre) {
    return {centre.x - kCellHalfWidthPx, centre.y - kCellHalfHeightPx,
            centre.x + kCellHalfWidthPx, centre.y + kCellHalfHeightPx, "cell"};
}

inline bool insideScreen(const Rect& r) {
    return r.left >= kScreenMarginPx && r.top >= kScreenMarginPx &&
           r.right <= kScreenWidthPx - kScreenMarginPx && r.bottom <= kScreenHeightPx - kScreenMarginPx;
}

// Name of the first screen region the cell's tile would cover, or nullptr
// when the tile is on screen and clear of every region.
inline const char* placementProblem(Point centre) {
    const Rect tile = cellFootprint(centre);
    if (!insideScreen(tile)) return "screen edge";
    for (const Rect& hud : kHudRegions) {
        if (tile.overlaps(hud)) return hud.name;
    }
    return nullptr;
}

}  // namespace ScreenLayout
