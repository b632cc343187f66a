#include "levels_doc.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "screen_layout.h"

namespace LevelGen {

const char* const kBotNames[kBotCount] = {"strong", "casual", "novice"};

namespace {

int botIndex(const std::string& name) {
    for (int i = 0; i < kBotCount; ++i) {
        if (name == kBotNames[i]) return i;
    }
    return -1;
}

}  // namespace

// "level games wins median" lines are the strong bot's (the only bot older
// files know); "casual level games wins median" names another bot.
std::map<int, LevelFigures> readBotResults(const std::string& path, std::string& header) {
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

WinBand wilsonBand(int wins, int games) {
    if (games <= 0) return {};
    constexpr double z = 1.96;
    const double n = games;
    const double p = wins / n;
    const double centre = (p + z * z / (2 * n)) / (1 + z * z / n);
    const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / (1 + z * z / n);
    return {std::fmax(0.0, centre - half) * 100, std::fmin(1.0, centre + half) * 100};
}

namespace {

std::string percentText(int part, int whole) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d%%", whole > 0 ? (part * 100 + whole / 2) / whole : 0);
    return buf;
}

// "(62–79)": the 95 percent band of a win share, in whole percent.
std::string bandText(int wins, int games) {
    const WinBand band = wilsonBand(wins, games);
    char buf[32];
    std::snprintf(buf, sizeof buf, "(%d–%d)", static_cast<int>(std::lround(band.low)),
                  static_cast<int>(std::lround(band.high)));
    return buf;
}

// Mean win share of each bot over each chapter of ten levels, the figure the
// difficulty curve is set by: each chapter's mean below the one before.
void writeChapterMeans(std::ofstream& out, const std::map<int, LevelFigures>& results, int levelCount) {
    out << "Mean share of games won per chapter of ten levels:\n\n"
           "| Levels | Strong | Casual | Novice |\n"
           "|---|---:|---:|---:|\n";
    for (int first = 1; first <= levelCount; first += 10) {
        const int last = first + 9 < levelCount ? first + 9 : levelCount;
        out << "| " << first << "–" << last << " |";
        for (int bot = 0; bot < kBotCount; ++bot) {
            double sum = 0;
            int count = 0;
            for (int n = first; n <= last; ++n) {
                const auto found = results.find(n);
                if (found == results.end() || !found->second.measured[bot]) continue;
                const BotFigures& b = found->second.bots[bot];
                if (b.games <= 0) continue;
                sum += 100.0 * b.wins / b.games;
                ++count;
            }
            char buf[16];
            if (count > 0) std::snprintf(buf, sizeof buf, " %.0f%% |", sum / count);
            else std::snprintf(buf, sizeof buf, " – |");
            out << buf;
        }
        out << "\n";
    }
    out << "\n";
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
    "The colours, new-balls and joker numbers of levels 11 to 100 were chosen\n"
    "with `tools/levelgen/tune.py`, which plays each level with the casual bot\n"
    "on a ladder of growing pressure (more colours, more new balls per move,\n"
    "fewer jokers) and keeps the step at which that bot's win rate comes nearest\n"
    "the share the level's place asks for: about 97 percent at level 1, falling\n"
    "steadily to about a quarter at level 100, a little higher at the start of\n"
    "each chapter of ten than at its end. The casual bot stands in for a person\n"
    "(see `tools/sim/sim_players.h`); the strong bot must still win at least half\n"
    "the games of every level. The first ten levels, which every bot wins, keep\n"
    "their hand-set numbers, and the colours may rise by at most one rung every\n"
    "two levels, so a new player meets more colours slowly. No level but the\n"
    "last of a chapter is tuned more than 10 points below the casual rate of a\n"
    "level beside it: where the cap keeps a level easier than its target, its\n"
    "neighbours follow it rather than their own targets. Where one more colour\n"
    "is a cliff on some board, extra jokers on the harder rung bridge it. The\n"
    "measured rates\n"
    "below wander round that target by the luck of the games played; they, not\n"
    "the target, are what the table reports, each with its 95 percent (Wilson)\n"
    "confidence band in brackets.\n"
    "\n"
    "![Win rates of the three bots across the hundred levels](levels_curve.png)\n"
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
    "casual, novice) its share of won games with the 95 percent band of that share,\n"
    "and its median number of moves per game; a dash where that bot has not been\n"
    "measured.\n"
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
    const auto results = readBotResults(resultsPath, measuredWith);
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
        // One run reads as a sentence; the runs of a merged file as a list,
        // newest first, so each keeps its own line in the page.
        if (measuredWith.find('\n') + 1 == measuredWith.size()) {
            out << "Measured: " << measuredWith << "\n";
        } else {
            out << "Measured, newest run first:\n\n";
            std::istringstream runs(measuredWith);
            std::string run;
            while (std::getline(runs, run)) out << "- " << run << "\n";
            out << "\n";
        }
        writeChapterMeans(out, results, static_cast<int>(levels.size()));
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
                out << " " << percentText(b.wins, b.games) << " of " << b.games << " " << bandText(b.wins, b.games)
                    << " | " << b.medianMoves << " |";
            }
        }
        out << "\n";
    }
    return static_cast<bool>(out);
}

}  // namespace LevelGen
