// velmora-levelgen: turns the level design source into the game's hundred
// level files, checks every board against the game screen, and on request
// draws boards as text or as a picture and writes the level table.
//
//   velmora-levelgen DESIGN OUTDIR                 write OUTDIR/levelNNN.txt
//   velmora-levelgen DESIGN --show N               print level N as text
//   velmora-levelgen DESIGN --picture PNG N,N,...  draw some boards
//   velmora-levelgen DESIGN --doc MD [RESULTS]     write the level table, and
//                                                  with RESULTS the picture of
//                                                  the bots' win rates beside it
//                                                  (levels_curve.png)
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "board_picture.h"
#include "level_design.h"
#include "level_file.h"
#include "levels_doc.h"
#include "win_curves.h"

namespace {

using namespace LevelGen;

constexpr int kLevelCount = 100;

bool readText(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return true;
}

// Reads and checks every level; prints each problem and answers false if any.
bool loadLevels(const std::string& designPath, std::vector<BuiltLevel>& built) {
    std::string text, error;
    if (!readText(designPath, text)) {
        std::cerr << designPath << ": cannot read\n";
        return false;
    }
    std::vector<LevelDesign> designs;
    if (!parseDesign(text, designs, error)) {
        std::cerr << designPath << ": " << error << "\n";
        return false;
    }
    bool ok = true;
    if (designs.size() != kLevelCount) {
        std::cerr << designPath << ": " << designs.size() << " levels, expected " << kLevelCount << "\n";
        ok = false;
    }
    for (std::size_t i = 0; i < designs.size(); ++i) {
        const LevelDesign& design = designs[i];
        if (design.number != static_cast<int>(i) + 1) {
            std::cerr << designPath << ":" << design.line << ": level " << design.number << " out of order\n";
            ok = false;
        }
        std::vector<std::string> problems;
        BuiltLevel level{design, drawBoard(design), {}};
        level.file = layOut(level.board, problems);
        checkDesign(design, level.file, problems);
        checkReach(level.board, problems);
        for (const std::string& p : problems) {
            std::cerr << designPath << ":" << design.line << ": level " << design.number << ": " << p << "\n";
        }
        ok = ok && problems.empty();
        built.push_back(level);
    }
    return ok;
}

bool writeLevels(const std::vector<BuiltLevel>& built, const std::string& outDir) {
    for (const BuiltLevel& level : built) {
        char name[32];
        std::snprintf(name, sizeof name, "/level%03d.txt", level.design.number);
        std::ofstream out(outDir + name, std::ios::binary | std::ios::trunc);
        out << levelFileText(level.design, level.file);
        if (!out) {
            std::cerr << outDir << name << ": cannot write\n";
            return false;
        }
    }
    return true;
}

std::vector<int> parseList(const std::string& s) {
    std::vector<int> out;
    std::istringstream in(s);
    std::string item;
    while (std::getline(in, item, ',')) out.push_back(std::atoi(item.c_str()));
    return out;
}

const BuiltLevel* findLevel(const std::vector<BuiltLevel>& built, int number) {
    for (const BuiltLevel& level : built) {
        if (level.design.number == number) return &level;
    }
    return nullptr;
}

// The table links the picture by this name, so it lives beside the table.
std::string curvePathBeside(const std::string& mdPath) {
    const std::size_t slash = mdPath.find_last_of('/');
    return (slash == std::string::npos ? std::string() : mdPath.substr(0, slash + 1)) + "levels_curve.png";
}

bool writeDocAndCurves(const std::vector<BuiltLevel>& built, const std::string& mdPath, const std::string& resultsPath) {
    if (!writeLevelsDoc(built, mdPath, resultsPath)) return false;
    if (resultsPath.empty()) return true;
    std::string header;
    const auto results = readBotResults(resultsPath, header);
    const std::string png = curvePathBeside(mdPath);
    if (!drawWinCurves(results, static_cast<int>(built.size()), png)) {
        std::cerr << png << ": cannot draw the win rates (no figures in " << resultsPath << "?)\n";
        return false;
    }
    return true;
}

int usage() {
    std::cerr << "usage: velmora-levelgen DESIGN OUTDIR\n"
                 "       velmora-levelgen DESIGN --show N[,N...]\n"
                 "       velmora-levelgen DESIGN --picture PNG N[,N...]\n"
                 "       velmora-levelgen DESIGN --doc MD [RESULTS]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    const std::string mode = argv[2];
    std::vector<BuiltLevel> built;
    const bool valid = loadLevels(argv[1], built);
    if (mode == "--show" && argc == 4) {
        for (int n : parseList(argv[3])) {
            if (const BuiltLevel* level = findLevel(built, n)) std::cout << boardAsText(*level) << "\n";
        }
        return valid ? 0 : 1;
    }
    if (!valid) return 1;
    if (mode == "--picture" && argc == 5) {
        std::vector<const BuiltLevel*> chosen;
        for (int n : parseList(argv[4])) {
            if (const BuiltLevel* level = findLevel(built, n)) chosen.push_back(level);
        }
        return drawBoardSheet(chosen, argv[3]) ? 0 : 1;
    }
    if (mode == "--doc" && (argc == 4 || argc == 5)) {
        return writeDocAndCurves(built, argv[3], argc == 5 ? argv[4] : "") ? 0 : 1;
    }
    if (mode.rfind("--", 0) == 0) return usage();
    return writeLevels(built, mode) ? 0 : 1;
}
