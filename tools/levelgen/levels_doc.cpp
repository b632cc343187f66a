#include "levels_doc.h"

#include <cctype>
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

// The bots of velmora-sim, in the order of the table's columns.
const char* const kBots[] = {"strong", "casual", "novice"};
constexpr int kBotCount = 3;

struct LevelFigures {
    BotFigures bots[kBotCount];
    bool measured[kBotCount] = {};
};

int botIndex(const std::string& name) {
    for (int i = 0; i < kBotCount; ++i) {
        if (name == kBots[i]) return i;
    }
    return -1;
}

// "level games wins median" lines are the strong bot's (the only bot older
// files know); "casual level games wins median" names another bot.
std::map<int, LevelFigures> readResults(const std::string& path, std::string& header) {
    std::map<int, LevelFigures> results;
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
        int bot = 0;
        if (!std::isdigit(static_cast<unsigned char>(line[0]))) {
            std::string name;
            fields >> name;
            bot = botIndex(name);
            if (bot < 0) continue;
        }
        int level = 0;
        BotFigures f;
        if (fields >> level >> f.games >> f.wins >> f.medianMoves) {
            results[level].bots[bot] = f;
            results[level].measured[bot] = true;
        }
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
    "Re-measure the bots' figures and rewrite this page with\n"
    "\n"
    "    tools/levelgen/measure.sh [build-dir] [games-per-level] [first] [last] [bots]\n"
    "\n"
    "which plays every level with each bot of `velmora-sim` (strong, casual and\n"
    "novice unless told; seeds 1 to N; in its fast measuring mode), stores the\n"
    "figures in `assets/levels/bot_results.txt` and runs the generator's `--doc`\n"
    "mode. The\n"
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
    "worn and clean cells at the start (the rest start dirty); for each bot (strong,\n"
    "casual, novice) its share of won games and its median number of moves per game;\n"
    "a dash where that bot has not been measured.\n"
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
    for (const auto& r : GameScreenRegions::kHud) {
        out << "- " << r.name << ": x " << r.left << " to " << r.right << ", y " << r.top << " to " << r.bottom
            << "\n";
    }
    out << kColumns;
    if (results.empty()) {
        out << "The bots' figures have not been measured yet.\n\n";
    } else {
        out << "Measured: " << measuredWith << "\n";
    }
    out << "| Level | Shape | Cells | Colours | Fill | New | Balls per move | Joker | Locked | Worn | Clean "
           "| Strong wins | Strong moves | Casual wins | Casual moves | Novice wins | Novice moves |\n"
           "|---:|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    for (const BuiltLevel& level : levels) {
        const LevelDesign& d = level.design;
        const LevelFile& f = level.file;
        out << "| " << d.number << " | " << d.name << " | " << f.cells << " | " << d.colours << " | "
            << d.fillPercent << "% | " << d.newBallsPercent << "% | " << newBallsPerMove(f.cells, d.newBallsPercent)
            << " | " << d.jokerPercent << "% | " << f.lockedCells
            << " | " << f.wornCells << " | " << f.cleanCells << " |";
        const auto found = results.find(d.number);
        for (int bot = 0; bot < kBotCount; ++bot) {
            if (found == results.end() || !found->second.measured[bot]) {
                out << " – | – |";
            } else {
                const BotFigures& b = found->second.bots[bot];
                out << " " << percentText(b.wins, b.games) << " of " << b.games << " | " << b.medianMoves << " |";
            }
        }
        out << "\n";
    }
    return static_cast<bool>(out);
}

}  // namespace LevelGen
