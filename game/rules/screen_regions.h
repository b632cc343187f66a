// The game screen the board is drawn on, in the logical 800 by 600 pixels of
// the game, and the regions of it that the game screen draws over the board:
// the score, lives and level plaques, the cells-left counter, the streak meter
// and the main-menu button. A board whose cells run under one of them is
// partly hidden, so the level generator and the level tests refuse it.
#pragma once

#include <array>

namespace GameScreenRegions {

constexpr float kWidthPx = 800.0f;
constexpr float kHeightPx = 600.0f;

struct Rect {
    float left, top, right, bottom;
    const char* name;
    bool overlaps(const Rect& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
};

// The main-menu button sits in the bottom-right corner, the undo button just
// above it; their window description file must place them there. The plaques leave room for a
// seven-digit score in the 24-pixel font.
constexpr std::array<Rect, 8> kHud = {{
    {20.0f, 30.0f, 150.0f, 70.0f, "score"},
    {30.0f, 80.0f, 100.0f, 120.0f, "lives"},
    {20.0f, 130.0f, 90.0f, 166.0f, "level number"},
    {8.0f, 546.0f, 124.0f, 592.0f, "cells-left counter"},
    {660.0f, 4.0f, 796.0f, 140.0f, "streak meter"},
    {648.0f, 44.0f, 692.0f, 86.0f, "streak countdown"},
    {672.0f, 548.0f, 792.0f, 592.0f, "main-menu button"},
    {672.0f, 512.0f, 792.0f, 548.0f, "undo button"},
}};

}  // namespace GameScreenRegions
