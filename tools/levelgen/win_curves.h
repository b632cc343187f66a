// The picture of the level table's win rates: one curve per bot across the
// hundred levels, for docs/levels.md.
#pragma once

#include <map>
#include <string>

#include "levels_doc.h"

namespace LevelGen {

// Draws each measured bot's share of won games per level as a line, the
// casual bot's 95 percent band as a shaded strip round its line, and the
// chapter boundaries, and writes the picture as a PNG. Levels a bot has no
// figures for break its line. Answers false if nothing was measured or the
// file was not written.
bool drawWinCurves(const std::map<int, LevelFigures>& results, int levelCount, const std::string& pngPath);

}  // namespace LevelGen
