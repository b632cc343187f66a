// docs/levels.md: the table of all hundred levels with their shape, size,
// tuning and each bot's measured win rate and median moves.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "level_file.h"

namespace LevelGen {

// One bot's figures on one level.
struct BotFigures {
    int games = 0;
    int wins = 0;
    int medianMoves = 0;
};

// The bots of velmora-sim, in the order of the table's columns.
constexpr int kBotCount = 3;
extern const char* const kBotNames[kBotCount];

struct LevelFigures {
    BotFigures bots[kBotCount];
    bool measured[kBotCount] = {};
};

// Reads the results file described at writeLevelsDoc, keyed by level; the
// text of its comment lines (without "# ") is appended to `header`. A missing
// file reads as no figures.
std::map<int, LevelFigures> readBotResults(const std::string& path, std::string& header);

// The 95 percent Wilson score interval of a win share, in percent. Unlike
// the plain normal band it stays inside 0 to 100 and is honest at 0 or all
// games won, which is where most easy levels sit.
struct WinBand {
    double low = 0;
    double high = 100;
};
WinBand wilsonBand(int wins, int games);

// `resultsPath` holds the bots' figures, one line per bot and level as
// tools/levelgen/measure.sh writes them: "level games wins median-moves" for
// the strong bot, "casual level games wins median-moves" and the same with
// "novice" for the others; a bot or level without a line, or an empty or
// missing file, leaves those columns blank. Answers false if the document was not written.
bool writeLevelsDoc(const std::vector<BuiltLevel>& levels, const std::string& mdPath, const std::string& resultsPath);

}  // namespace LevelGen
