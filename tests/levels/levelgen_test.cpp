// The level generator: shapes draw the cells they name, boards are laid out
// where the game puts them, the file bytes follow the level format, and
// boards that would not fit the screen or could not be cleaned are refused.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "level_design.h"
#include "level_file.h"
#include "levels_doc.h"
#include "screen_layout.h"

namespace {

using namespace LevelGen;

struct Drawn {
    LevelDesign design;
    Board board;
    LevelFile file;
    std::vector<std::string> problems;
};

Drawn draw(const std::string& steps, const std::string& tuning = "colours 5 fill 20 new 5 joker 8") {
    Drawn d;
    std::vector<LevelDesign> levels;
    std::string error;
    EXPECT_TRUE(parseDesign("[1] Test\n" + tuning + "\n" + steps, levels, error)) << error;
    if (levels.empty()) return d;
    d.design = levels[0];
    d.board = drawBoard(d.design);
    d.file = layOut(d.board, d.problems);
    checkDesign(d.design, d.file, d.problems);
    checkReach(d.board, d.problems);
    return d;
}

bool mentions(const std::vector<std::string>& problems, const std::string& word) {
    for (const std::string& p : problems) {
        if (p.find(word) != std::string::npos) return true;
    }
    return false;
}

TEST(LevelShapes, DrawTheNamedNumberOfCells) {
    const struct {
        const char* steps;
        int cells;
    } cases[] = {
        {"add hex 3", 37},
        {"add hex 4", 61},
        {"add hex 7", 169},
        {"add ring 2 4", 61 - 7},
        {"add tri 4 at 2 0", 15 * 14 / 2 - 14},  // rows of 1 to 13 cells
        {"add star 3", 73},
        {"add hex 4\ncut cell", 60},
        {"add hex 4\ncut grid 3", 61 - 7},  // the centre and the six cells three steps out
        {"add hex 3 at 0 -8\nadd hex 3 at 0 8\nadd rows 0 0 and cols -2 2", 37 + 37 + 1},
    };
    for (const auto& c : cases) {
        const Drawn d = draw(c.steps);
        EXPECT_EQ(d.file.cells, c.cells) << c.steps;
        EXPECT_TRUE(d.problems.empty()) << c.steps << ": " << (d.problems.empty() ? "" : d.problems[0]);
    }
}

TEST(LevelShapes, PaintingChangesOnlyExistingCells) {
    const Drawn d = draw("add hex 4\nworn all\nclean ring 4 4\nlock corners 2\nlock hex 9 at 0 30");
    EXPECT_EQ(d.file.cells, 61);
    EXPECT_EQ(d.file.cleanCells, 24);
    EXPECT_EQ(d.file.lockedCells, 6);
    EXPECT_EQ(d.file.wornCells, 61 - 24 - 6);
}

TEST(LevelLayout, HexagonSitsInTheMiddleOfTheScreen) {
    const Drawn d = draw("add hex 4");
    ASSERT_EQ(d.file.rows, 9);
    // The middle row starts at x = 40; the hexagon's middle row must reach
    // from x = 240 to x = 560 so its centre cell is at 400.
    int k = 0;
    float minX = 1e9f, maxX = -1e9f;
    for (int row = 0; row < d.file.rows; ++row) {
        for (int col = 0; col < rowLength(d.file.rows, d.file.width, row); ++col, ++k) {
            if (d.file.map[k] == '.') continue;
            const auto p = ScreenLayout::cellCentre(d.file.rows, d.file.width, row, col);
            if (row == 4) {
                minX = std::min(minX, p.x);
                maxX = std::max(maxX, p.x);
            }
        }
    }
    EXPECT_FLOAT_EQ(minX, 240.0f);
    EXPECT_FLOAT_EQ(maxX, 560.0f);
}

TEST(LevelLayout, FileHasSixValuesWithLineEndsThenTheMap) {
    const Drawn d = draw("add hex 1\nworn all\nclean cell", "colours 4 fill 20 new 5 joker 10");
    const std::string text = levelFileText(d.design, d.file);
    // Three rows; the hexagon's middle row must start 8 cells right of the
    // board's left edge (x = 40) to be centred on x = 400, so it is 11
    // positions long.
    const std::string header = "4\r\n20\r\n5\r\n10\r\n3\r\n11\r\n";
    ASSERT_EQ(text.substr(0, header.size()), header);
    const std::string map = text.substr(header.size());
    EXPECT_EQ(map.size(), static_cast<size_t>(10 + 11 + 10));
    EXPECT_EQ(map, std::string("........11") + "........121" + "........11");
}

TEST(LevelChecks, RefuseBoardsThatDoNotFitTheScreen) {
    const struct {
        const char* steps;
        const char* problem;
    } cases[] = {
        {"add hex 2 at -5 13", "streak meter"},
        {"add hex 1 at -5 -11", "score"},
        {"add hex 1 at 6 14", "main-menu button"},
        {"add hex 2 at 0 22", "screen edge"},
        {"add hex 2 at 0 22", "middle row longer"},
        {"add hex 8", "more rows"},
        {"add hex 2 at -3 -17", "slanted edge"},
    };
    for (const auto& c : cases) {
        const Drawn d = draw(c.steps);
        EXPECT_TRUE(mentions(d.problems, c.problem)) << c.steps;
    }
}

TEST(LevelChecks, RefuseBoardsThatCannotBeCleanedOrCrossed) {
    const struct {
        const char* steps;
        const char* problem;
    } cases[] = {
        {"add hex 2\ncut ring 1 1", "pieces"},
        {"add hex 2\ncut ring 1 1", "no line can cross"},
        {"add hex 3\nlock hex 1\nlock ring 2 2", "locked in"},
        {"add hex 3\nclean all", "no cell needs cleaning"},
        {"add hex 2\nlock all", "every cell is locked"},
    };
    for (const auto& c : cases) {
        const Drawn d = draw(c.steps);
        EXPECT_TRUE(mentions(d.problems, c.problem)) << c.steps;
    }
    // Locks freed in waves: the outer ring frees the middle ring, which then
    // frees the centre.
    EXPECT_TRUE(draw("add hex 3\nlock hex 1").problems.empty());
}

TEST(LevelDesignSource, ErrorsNameTheLine) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"add hex 3", "line 1: drawing before the first"},
        {"[1] A\nadd blob 3", "line 2: unknown shape 'blob'"},
        {"[1] A\nadd hex", "line 2: 'hex' needs 1 numbers"},
        {"[1] A\nadd hex 2 at 0 1", "line 2: 'hex' must be centred on a cell"},
        {"[1] A\ncolours five", "line 2: 'colours' needs a whole number"},
        {"[1] A\nadd hex 2 or ring 1 1", "line 2: expected 'and'"},
    };
    for (const auto& c : cases) {
        std::vector<LevelDesign> levels;
        std::string error;
        EXPECT_FALSE(parseDesign(c.text, levels, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// The table takes each bot's figures from its own lines: old files hold only
// the strong bot's ("level games wins median"), and a bot or level without a
// line shows dashes.
TEST(LevelsDoc, TableShowsEachBotsFiguresAndDashesForTheUnmeasured) {
    std::vector<BuiltLevel> levels;
    for (int number : {1, 2}) {
        const Drawn d = draw("add hex 3");
        BuiltLevel level{d.design, d.board, d.file};
        level.design.number = number;
        levels.push_back(level);
    }
    const std::string results = VELMORA_TEST_OUTPUT_DIR "/levels_doc_results.txt";
    const std::string md = VELMORA_TEST_OUTPUT_DIR "/levels_doc.md";
    {
        std::ofstream out(results);
        out << "# test figures\n1 50 50 46\ncasual 1 40 30 120\nnovice 2 20 1 300\nexpert 1 9 9 9\n";
    }
    ASSERT_TRUE(writeLevelsDoc(levels, md, results));
    std::ifstream in(md);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string doc = text.str();
    EXPECT_NE(doc.find("Measured: test figures"), std::string::npos);
    EXPECT_NE(doc.find("| Strong wins | Strong moves | Casual wins | Casual moves | Novice wins | Novice moves |"),
              std::string::npos);
    EXPECT_NE(doc.find("| 100% of 50 (93–100) | 46 | 75% of 40 (60–86) | 120 | – | – |\n"), std::string::npos)
        << doc;
    EXPECT_NE(doc.find("| – | – | – | – | 5% of 20 (1–24) | 300 |\n"), std::string::npos) << doc;
    EXPECT_EQ(doc.find("of 9 "), std::string::npos) << doc;
    // Chapter means count only the levels a bot was measured on.
    EXPECT_NE(doc.find("| 1–2 | 100% | 75% | 5% |\n"), std::string::npos) << doc;
}

// The band must stay inside 0 to 100 at the ends, where a plain normal band
// would give a width of nought, and match the textbook figures in between.
TEST(LevelsDoc, WilsonBandMatchesKnownIntervals) {
    struct Case {
        int wins, games;
        double low, high;
    } const cases[] = {
        {50, 100, 40.38, 59.62},
        {50, 50, 92.86, 100.0},
        {0, 20, 0.0, 16.11},
        {30, 40, 59.81, 85.81},
    };
    for (const Case& c : cases) {
        const WinBand band = wilsonBand(c.wins, c.games);
        EXPECT_NEAR(band.low, c.low, 0.01) << c.wins << " of " << c.games;
        EXPECT_NEAR(band.high, c.high, 0.01) << c.wins << " of " << c.games;
    }
    const WinBand none = wilsonBand(0, 0);
    EXPECT_EQ(none.low, 0.0);
    EXPECT_EQ(none.high, 100.0);
}

}  // namespace
