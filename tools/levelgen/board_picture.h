// Pictures of drawn boards: a text drawing for the terminal and a sheet of
// boards in a PNG, each shown where it sits on the 800 by 600 game screen.
#pragma once

#include <string>
#include <vector>

#include "level_file.h"

namespace LevelGen {

// Rows of map characters, indented as the hexagon grid is.
std::string boardAsText(const BuiltLevel& level);

// Draws the chosen boards side by side, three to a row, with the screen
// regions the board keeps clear of; answers false if the PNG was not written.
bool drawBoardSheet(const std::vector<const BuiltLevel*>& levels, const std::string& pngPath);

}  // namespace LevelGen
