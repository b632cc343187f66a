// docs/levels.md: the table of all hundred levels with their shape, size,
// tuning and each bot's measured win rate and median moves.
#pragma once

#include <string>
#include <vector>

#include "level_file.h"

namespace LevelGen {

// `resultsPath` holds the bots' figures, one line per bot and level as
// tools/levelgen/measure.sh writes them: "level games wins median-moves" for
// the strong bot, "casual level games wins median-moves" and the same with
// "novice" for the others; a bot or level without a line, or an empty or
// missing file, leaves those columns blank. Answers false if the document was not written.
bool writeLevelsDoc(const std::vector<BuiltLevel>& levels, const std::string& mdPath, const std::string& resultsPath);

}  // namespace LevelGen
