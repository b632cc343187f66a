// The hundred shipped level files, read back with the game's own loader:
// their bytes follow the level format, the board built from each has the
// cells its map draws, every cell sits on screen clear of the game's
// displays, and the first balls of a board built for play never form a line.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "files/paths.h"
#include "files/resource_pack.h"
#include "game/rules/ball.h"
#include "game/rules/field.h"
#include "game/rules/level_file.h"
#include "screen_layout.h"

namespace {

constexpr int kLevelCount = 100;
// Boards built per level to look for a line among the first balls; each
// build draws fresh positions and colours.
constexpr unsigned int kSeedsPerLevel = 40;

class ShippedLevels : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Paths::setRootDirectory(VELMORA_DATA_DIR); }

    CMainPack m_pack;  // no archive: the loose level files of the data folder
};

std::string rawBytes(int level) {
    std::ifstream in(Paths::resolvePath(LevelFile::fileName(level)), std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

int positionCount(int rows, int width) {
    int total = 0;
    for (int row = 0; row < rows; ++row) total += width - std::abs(row - rows / 2);
    return total;
}

bool isCellCharacter(char c) { return c == '0' || c == '1' || c == '2' || c == '4'; }

// Three or more resting balls of one regular colour in a row along an axis.
bool holdsLine(const CField& field, std::string& where) {
    const FieldGeometry& g = field.geometry();
    for (const CellPos& start : field.cells()) {
        const CBall* ball = field.ballAt(start);
        if (!ball) continue;
        for (const Axis& axis : kLineAxes) {
            int run = 1;
            for (CellPos p = g.step(start, axis.opposite);; p = g.step(p, axis.opposite)) {
                const CBall* next = field.cellExists(p.row, p.col) ? field.ballAt(p) : nullptr;
                if (!next || next->color() != ball->color()) break;
                ++run;
            }
            if (run >= 3) {
                where = "row " + std::to_string(start.row) + " col " + std::to_string(start.col);
                return true;
            }
        }
    }
    return false;
}

TEST_F(ShippedLevels, FilesFollowTheLevelFormat) {
    for (int n = 1; n <= kLevelCount; ++n) {
        SCOPED_TRACE(LevelFile::fileName(n));
        const LevelLoadResult loaded = LevelFile::loadLevel(n);
        ASSERT_TRUE(loaded.ok) << loaded.error;
        const LevelDescription& level = loaded.level;
        EXPECT_GE(level.colorCount, 2);
        EXPECT_LE(level.colorCount, 13);
        for (int percent : {level.fillPercent, level.newBallsPercent, level.jokerPercent}) {
            EXPECT_GE(percent, 0);
            EXPECT_LE(percent, 100);
        }
        EXPECT_LE(level.rows, ScreenLayout::kMaxRows);
        EXPECT_LE(level.width, ScreenLayout::kMaxWidth);

        // Six values, each its digits and exactly "\r\n", then one map
        // character per position and nothing after.
        char header[128];
        std::snprintf(header, sizeof header, "%d\r\n%d\r\n%d\r\n%d\r\n%d\r\n%d\r\n", level.colorCount,
                      level.fillPercent, level.newBallsPercent, level.jokerPercent, level.rows, level.width);
        const std::string bytes = rawBytes(n);
        ASSERT_EQ(bytes.substr(0, std::string(header).size()), header);
        EXPECT_EQ(level.map.size(), static_cast<size_t>(positionCount(level.rows, level.width)));
        EXPECT_EQ(bytes.size(), std::string(header).size() + level.map.size());
        for (char c : level.map) EXPECT_TRUE(isCellCharacter(c) || c == '.') << "map character " << int(c);
    }
}

TEST_F(ShippedLevels, BoardsHaveTheCellsTheirMapsDraw) {
    for (int n = 1; n <= kLevelCount; ++n) {
        SCOPED_TRACE(LevelFile::fileName(n));
        const LevelLoadResult loaded = LevelFile::loadLevel(n);
        ASSERT_TRUE(loaded.ok) << loaded.error;
        int mapCells = 0, locked = 0, needCleaning = 0;
        for (char c : loaded.level.map) {
            mapCells += isCellCharacter(c);
            locked += c == '4';
            needCleaning += c == '0' || c == '1' || c == '4';
        }
        EXPECT_GT(needCleaning, 0) << "a level with nothing to clean ends at once";
        FieldOptions options;
        options.seed = 1;
        const CField field(loaded.level, n, options);
        EXPECT_EQ(static_cast<int>(field.cells().size()), mapCells);
        EXPECT_GE(mapCells, 30);
        // Every locked cell starts with its ball.
        int lockedWithBall = 0;
        for (const CellPos& c : field.cells()) {
            const CCellBack* back = field.cellBackAt(c.row, c.col);
            if (back && back->state() == CCellBack::Locked && field.ballAt(c)) ++lockedWithBall;
        }
        EXPECT_EQ(lockedWithBall, locked);
    }
}

TEST_F(ShippedLevels, EveryCellIsOnScreenAndClearOfTheDisplays) {
    for (int n = 1; n <= kLevelCount; ++n) {
        SCOPED_TRACE(LevelFile::fileName(n));
        const LevelLoadResult loaded = LevelFile::loadLevel(n);
        ASSERT_TRUE(loaded.ok) << loaded.error;
        FieldOptions options;
        options.playMode = false;
        options.seed = 1;
        const CField field(loaded.level, n, options);
        for (const CellPos& c : field.cells()) {
            const Vec4 centre = field.cellCentre(c.row, c.col);
            const char* clash = ScreenLayout::placementProblem({centre.x, centre.y});
            EXPECT_EQ(clash, nullptr) << "cell row " << c.row << " col " << c.col << " at " << centre.x << ", "
                                      << centre.y << " runs into the " << clash;
        }
    }
}

TEST_F(ShippedLevels, FirstBallsInPlayHoldNoLine) {
    for (int n = 1; n <= kLevelCount; ++n) {
        SCOPED_TRACE(LevelFile::fileName(n));
        const LevelLoadResult loaded = LevelFile::loadLevel(n);
        ASSERT_TRUE(loaded.ok) << loaded.error;
        for (unsigned int seed = 1; seed <= kSeedsPerLevel; ++seed) {
            FieldOptions options;
            options.seed = seed;
            const CField field(loaded.level, n, options);
            std::string where;
            EXPECT_FALSE(holdsLine(field, where)) << "seed " << seed << ": line through " << where;
        }
    }
}

}  // namespace
