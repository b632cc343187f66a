// docs/levels.md: the table of all hundred levels with their shape, size,
// tuning and the bot's measured win rate and median moves.
#pragma once

#include <string>
#include <vector>

#include "level_file.h"

namespace LevelGen {

// `resultsPath` holds the bot's figures ("level games wins median-moves" per
// line, as tools/levelgen/measure.sh writes them); empty or missing leaves the
// bot columns blank. Answers false if the document was not written.
bool writeLevelsDoc(const std::vector<BuiltLevel>& levels, const std::string& mdPath, const std::string& resultsPath);

}  // namespace LevelGen
