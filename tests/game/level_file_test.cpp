#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "field_test_support.h"
#include "files/paths.h"
#include "files/resource_pack.h"
#include "game/rules/level_file.h"

namespace {

LevelDescription parseText(const std::string& text, bool* ok = nullptr, std::string* problem = nullptr) {
    LevelDescription level;
    std::string why;
    const bool parsed =
        LevelFile::parse(reinterpret_cast<const unsigned char*>(text.data()), text.size(), level, why);
    if (ok) *ok = parsed;
    if (problem) *problem = why;
    return level;
}

TEST(LevelFile, FileNameHasThreeDigits) {
    EXPECT_EQ(LevelFile::fileName(7), "levels/level007.txt");
    EXPECT_EQ(LevelFile::fileName(100), "levels/level100.txt");
}

TEST(LevelFile, ReadsSixValuesAndTheMap) {
    const LevelDescription level = parseText("5\r\n30\r\n7\r\n2\r\n3\r\n2\r\n0 4\r\n");
    EXPECT_EQ(level.colorCount, 5);
    EXPECT_EQ(level.fillPercent, 30);
    EXPECT_EQ(level.newBallsPercent, 7);
    EXPECT_EQ(level.jokerPercent, 2);
    EXPECT_EQ(level.rows, 3);
    EXPECT_EQ(level.width, 2);
    EXPECT_EQ(level.map, "0 4\r\n");
    EXPECT_EQ(level.mapCharacter(0), '0');
    EXPECT_EQ(level.mapCharacter(2), '4');
    // Past the end of the file every position is a hole.
    EXPECT_EQ(level.mapCharacter(40), LevelFile::kHole);
}

struct ValueCase {
    const char* name;
    const char* text;
    int colorCount;
    int fillPercent;
};

TEST(LevelFile, ValueReadingQuirks) {
    const ValueCase cases[] = {
        // Letters do not end a value's text; only its leading digits count.
        {"letters", "12ab\r\n40\r\n", 12, 40},
        // Whatever the two characters after a value are, they are skipped.
        {"any two enders", "6..40xx", 6, 40},
        // A lone line feed swallows the next value's first digit.
        {"lone line feed", "5\n30\r\n", 5, 0},
        // A value that does not start with a digit reads as 0.
        {"no digit", "x\r\n", 0, 0},
        // A file that ends early reads its missing values as 0.
        {"short file", "9\r\n", 9, 0},
        {"empty file", "", 0, 0},
    };
    for (const ValueCase& c : cases) {
        const LevelDescription level = parseText(c.text);
        EXPECT_EQ(level.colorCount, c.colorCount) << c.name;
        EXPECT_EQ(level.fillPercent, c.fillPercent) << c.name;
        EXPECT_EQ(level.rows, 0) << c.name;
    }
}

TEST(LevelFile, ABoardLargerThanTheArraysIsRefused) {
    bool ok = true;
    std::string problem;
    parseText("5\r\n30\r\n7\r\n2\r\n121\r\n9\r\n", &ok, &problem);
    EXPECT_FALSE(ok);
    EXPECT_NE(problem.find("120"), std::string::npos);
    parseText("5\r\n30\r\n7\r\n2\r\n9\r\n120\r\n", &ok, &problem);
    EXPECT_TRUE(ok);
}

TEST(LevelFile, AMissingFileIsAnErrorNamingTheFile) {
    const LevelLoadResult result = LevelFile::loadFromDisk(VELMORA_RULES_TEST_DATA "/no_such_level.txt");
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("no_such_level.txt"), std::string::npos) << result.error;
}

TEST(LevelFile, LoadsTheFixtureFromDisk) {
    const LevelLoadResult result = LevelFile::loadFromDisk(VELMORA_RULES_TEST_DATA "/level_61.txt");
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.level.rows, 9);
    EXPECT_EQ(result.level.width, 9);
    const auto field = makeField(result.level, nullptr);
    EXPECT_EQ(field->cells().size(), 61u);
}

TEST(LevelFile, AShortMapLeavesHolesAndABoardWithoutCellsIsSafe) {
    // Three rows of width 2 (1 + 2 + 1 positions) but only two map characters.
    const LevelDescription level = parseText("3\r\n0\r\n0\r\n0\r\n3\r\n2\r\n00");
    const auto field = makeField(level, nullptr);
    EXPECT_TRUE(field->cellExists(0, 0));
    EXPECT_TRUE(field->cellExists(1, 0));
    EXPECT_FALSE(field->cellExists(1, 1));
    EXPECT_FALSE(field->cellExists(2, 0));

    // Nothing but zeros: no rows, no cells; updating and clicking do no harm.
    const auto empty = makeField(parseText(""), nullptr);
    EXPECT_TRUE(empty->cells().empty());
    runUpdates(*empty, 3);
    EXPECT_EQ(empty->pickUp(0, 0), -1);
    EXPECT_FALSE(empty->moveSelectedTo(0, 0));
}

TEST(LevelFile, ACharacterOtherThanACellDigitIsAHole) {
    // Rows of 1, 2, 1: "3" and the line break are holes, a line break inside
    // the map is two positions.
    const LevelDescription level = parseText("3\r\n0\r\n0\r\n0\r\n3\r\n2\r\n\r\n21");
    const auto field = makeField(level, nullptr);
    EXPECT_FALSE(field->cellExists(0, 0));
    EXPECT_FALSE(field->cellExists(1, 0));
    EXPECT_TRUE(field->cellExists(1, 1));
    EXPECT_TRUE(field->cellExists(2, 0));
    EXPECT_EQ(field->cellBackAt(1, 1)->state(), CCellBack::Clean);
    EXPECT_EQ(field->cellBackAt(2, 0)->state(), CCellBack::Worn);
}

}  // namespace

namespace {

// The game reads levels through the "main" pack, which falls back to loose
// files under the root folder.
TEST(LevelFile, LoadsNumberedLevelsThroughTheMainPackAndNamesAMissingOne) {
    const std::string root = std::string(VELMORA_TEST_OUTPUT_DIR) + "/level_pack_root";
    std::filesystem::create_directories(root + "/levels");
    {
        std::ofstream out(root + "/levels/level007.txt", std::ios::binary);
        out << "4\r\n20\r\n5\r\n0\r\n3\r\n2\r\n0000";
    }
    const std::string previousRoot = Paths::rootDirectory();
    Paths::setRootDirectory(root);
    CMainPack pack;  // no archive: loose files only
    const LevelLoadResult found = LevelFile::loadLevel(7);
    const LevelLoadResult missing = LevelFile::loadLevel(8);
    Paths::setRootDirectory(previousRoot);

    ASSERT_TRUE(found.ok) << found.error;
    EXPECT_EQ(found.level.colorCount, 4);
    EXPECT_EQ(found.level.rows, 3);
    EXPECT_EQ(found.level.map, "0000");
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.error.find("levels/level008.txt"), std::string::npos) << missing.error;
}

}  // namespace
