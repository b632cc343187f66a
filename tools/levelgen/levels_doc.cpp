#include "levels_doc.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "screen_layout.h"

namespace LevelGen {
namespace {

struct BotFigures {
    int games = 0;
    int wins = 0;
    int medianMoves = 0;
};

std::map<int, BotFigures> readResults(const std::string& path, std::string& header) {
    std::map<int, BotFigures> results;
    if (path.empty()) return results;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        if (line[0] == '#') {
            header += line.substr(line.find_first_not_of("# ")) + "\n";
            continue;
        }
        std::istringstream fields(line);
        int level = 0;
        BotFigures f;
        if (fields >> level >> f.games >> f.wins >> f.medianMoves) results[level] = f;
    }
    return results;
}

std::string percentText(int part, int whole) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d%%", whole > 0 ? (part * 100 + whole / 2) / whole : 0);
    return buf;
}

const char* kIntro =
    "# The hundred levels\n"
    "\n"
    "Written by `velmora-levelgen` from `assets/levels/levels.txt`; do not edit by hand.\n"
    "Re-measure the bot's figures and rewrite this page with\n"
    "\n"
    "    tools/levelgen/measure.sh [build-dir] [games-per-level]\n"
    "\n"
    "which plays every level with `velmora-sim` (seeds 1 to N), stores the figures in\n"
    "`assets/levels/bot_results.txt` and runs the generator's `--doc` mode. The\n"
    "picture below is drawn by the game's own board drawing with\n"
    "`tools/boardshots/boardshots.sh`.\n"
    "\n"
    "The colours, new-balls and joker numbers were chosen with\n"
    "`tools/levelgen/tune.py`, which plays each level on a ladder of growing\n"
    "pressure (more colours, more new balls per move, fewer jokers) and keeps the\n"
    "hardest step at which the bot still wins the share of games the level's place\n"
    "asks for: every game in the first ten levels, then falling from about 97\n"
    "percent at level 11 to about 60 at level 100, a little higher at the start of\n"
    "each chapter of ten than at its end. The step may rise by at most one every\n"
    "two levels, so a person meets more colours slowly even where the bot wins\n"
    "everything. The measured rates below wander round that target by the luck\n"
    "of the games played; they, not the target, are what the table reports.\n"
    "\n"
    "The generator checks every board at build time: the board is in one piece,\n"
    "every cell that needs cleaning lies on some possible line, no locked cell is\n"
    "walled in for good by other locked cells, and each cell tile (40 by 46.2\n"
    "pixels round its centre) lies on the 800 by 600 screen with a 4 pixel margin\n"
    "and clear of these regions the game screen draws over the board:\n"
    "\n";

const char* kColumns =
    "\n"
    "Columns: cells on the board; colours of regular balls; fill, new-balls and joker\n"
    "percentages, and the new balls that one move without a line brings; locked,\n"
    "worn and clean cells at the start (the rest start dirty); the bot's share of won\n"
    "games and its median number of moves per game.\n"
    "\n"
    "![Some of the boards](levels_boards.png)\n"
    "\n";

// New balls per move without a line, computed as the board does: the
// single-precision 0.01 applied in double precision, then truncated.
int newBallsPerMove(int cells, int percent) {
    return static_cast<int>(static_cast<double>(cells) * static_cast<double>(0.01f) * percent);
}

}  // namespace

bool writeLevelsDoc(const std::vector<BuiltLevel>& levels, const std::string& mdPath, const std::string& resultsPath) {
    std::string measuredWith;
    const auto results = readResults(resultsPath, measuredWith);
    std::ofstream out(mdPath, std::ios::trunc);
    out << kIntro;
    for (const auto& r : ScreenLayout::kHudRegions) {
        out << "- " << r.name << ": x " << r.left << " to " << r.right << ", y " << r.top << " to " << r.bottom
            << "\n";
    }
    out << kColumns;
    if (results.empty()) {
        out << "The bot's figures have not been measured yet.\n\n";
    } else {
        out << "Measured: " << measuredWith << "\n";
    }
    out << "| Level | Shape | Cells | Colours | Fill | New | Balls per move | Joker | Locked | Worn | Clean | Bot wins | Median moves |\n"
           "|---:|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    for (const BuiltLevel& level : levels) {
        const LevelDesign& d = level.design;
        const LevelFile& f = level.file;
        out << "| " << d.number << " | " << d.name << " | " << f.cells << " | " << d.colours << " | "
            << d.fillPercent << "% | " << d.newBallsPercent << "% | " << newBallsPerMove(f.cells, d.newBallsPercent)
            << " | " << d.jokerPercent << "% | " << f.lockedCells
            << " | " << f.wornCells << " | " << f.cleanCells << " | ";
        const auto found = results.find(d.number);
        if (found == results.end()) {
            out << "– | – |\n";
        } else {
            out << percentText(found->second.wins, found->second.games) << " of " << found->second.games << " | "
                << found->second.medianMoves << " |\n";
        }
    }
    return static_cast<bool>(out);
}

}  // namespace LevelGen
