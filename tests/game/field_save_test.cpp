/*
 * Checks that a board's state survives being written to a property file and read back. Most tests
 * build a board, write it with save(), pass the file through text, sometimes scrambled, and
 * restore it into a second board of the same level; two tests go through FieldSnapshot alone,
 * without a board. The remaining tests feed in edited, incomplete or damaged texts. Balls are
 * matched to positions and states to cells purely by their order in the text, so saving and
 * restoring must use the same level map.
 */
#include "game/rules/field_save.h"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "field_test_support.h"
#include "files/property_file.h"

namespace {

// Three rows of 1, 2 and 1 positions; the middle row starts with a hole. Top
// clean, right middle dirty, bottom worn.
LevelDescription exampleLevel() { return makeLevel(3, 2, "2 01", 5, 0, 0, 0); }

// Sends the file through its text form, so a test that restores from the result also covers
// quoting and parsing, not just the values held in memory.
CPropertyFile reparsed(const CPropertyFile& file) {
    const std::string text = file.serialize();
    CPropertyFile copy;
    copy.parse(reinterpret_cast<const unsigned char*>(text.data()), text.size(), true);
    return copy;
}

TEST(FieldSaveTest, ExampleBoardIsWrittenTokenForToken) {
    auto field = makeField(exampleLevel(), nullptr);
    // These two balls, the preview and the score are the only changes to an otherwise empty board,
    // so each token expected below can be traced to one call.
    ASSERT_NE(field->putBall(0, 0, 0), nullptr);
    ASSERT_NE(field->putBall(2, 0, CBall::kJoker), nullptr);
    field->addPreview(field->cellCentre(1, 1), 4);
    field->setScore(1234);

    CPropertyFile file;
    FieldSave::save(*field, file);
    // One token per position, row by row: colour 0 at (0, 0), -1 for the hole at (1, 0), -1 for
    // the empty cell at (1, 1), and 13 for the joker at (2, 0). A hole and an empty cell read the
    // same here; the level map tells them apart.
    EXPECT_EQ(file.getString("field.field", "?"), "0 -1 -1 13 ");
    // The hole has no token here. The numbers are cell states, not map characters: the clean cell
    // is '2' in the map but is saved as 3.
    EXPECT_EQ(file.getString("field.cellBacks", "?"), "3 0 1 ");
    // A preview takes three tokens, x, y and colour. The centre of cell (1, 1) is at 80, 300.
    EXPECT_EQ(file.getString("field.newCells", "?"), "80 300 4 ");
    EXPECT_EQ(file.getString("field.score", "?"), "1234");
    // A new board must still write each statistic. The fallback "?" tells a missing key from a
    // stored zero.
    for (const char* key : {"field.m_statScoreOnLevel", "field.m_statBallsExploded", "field.m_statTimeOnLevel",
                            "field.m_statTimeBonus", "field.m_statChains", "field.m_statChainBonus"}) {
        EXPECT_EQ(file.getString(key, "?"), "0") << key;
    }
    // Values with spaces are quoted in the file and read back without quotes.
    EXPECT_NE(file.serialize().find("field.field \"0 -1 -1 13 \"\n"), std::string::npos);
    EXPECT_EQ(reparsed(file).values(), file.values());
}

TEST(FieldSaveTest, StatisticsAndScoreRoundTripWithoutTheLevelEndBonuses) {
    FieldSnapshot saved;
    saved.ballColors = {0, -1, -1, 13};
    saved.cellStates = {3, 0, 1};
    saved.score = -5;
    saved.statScoreOnLevel = 700;
    saved.statBallsExploded = 12;
    saved.statTimeOnLevel = 98765;
    saved.statTimeBonus = 300;
    saved.statChains = 4;
    saved.statChainBonus = 5000;
    CPropertyFile file;
    FieldSave::writeSnapshot(saved, file);
    // The bonus does reach the file, so the zero expected after reading comes from the reader
    // skipping it, not from a missing key.
    EXPECT_EQ(file.getInt("field.m_statTimeBonus", 0), 300);
    // An empty preview list is written as an empty string; a missing key would give "?".
    EXPECT_EQ(file.getString("field.newCells", "?"), "");

    FieldSnapshot read;
    ASSERT_TRUE(FieldSave::readSnapshot(reparsed(file), read));
    EXPECT_EQ(read.ballColors, saved.ballColors);
    EXPECT_EQ(read.cellStates, saved.cellStates);
    EXPECT_TRUE(read.previews.empty());
    EXPECT_EQ(read.score, -5);
    EXPECT_EQ(read.statScoreOnLevel, 700);
    EXPECT_EQ(read.statBallsExploded, 12);
    EXPECT_EQ(read.statTimeOnLevel, 98765);
    EXPECT_EQ(read.statChains, 4);
    // Both bonuses were saved with nonzero values, 300 and 5000, yet stay zero in the snapshot
    // that is read.
    EXPECT_EQ(read.statTimeBonus, 0);
    EXPECT_EQ(read.statChainBonus, 0);
}

// A 9 by 9 board with a hole at the start of every row and a locked middle row.
LevelDescription holeyLevel() {
    std::string map;
    for (int row = 0; row < 9; ++row) {
        // Row lengths run 5, 6, 7, 8, 9, 8, 7, 6, 5, which makes 61 positions. One hole per row
        // leaves 52 cells, 8 of them locked in row 4.
        const int length = FieldGeometry(9, 9).rowLength(row);
        map += ' ';
        map += std::string(static_cast<size_t>(length - 1), row == 4 ? '4' : '0');
    }
    return makeLevel(9, 9, map, 5, 30, 10, 5);
}

TEST(FieldSaveTest, BoardWithHolesRestoresFromTheScrambledFile) {
    RecordingHost host;
    auto original = makeField(holeyLevel(), &host, 5);
    finishIntro(*original);
    // These edits and the score make the board differ from a newly built one, so a restore that
    // did nothing would be noticed.
    original->setCellState(0, 2, CCellBack::Clean);
    original->setCellState(1, 3, CCellBack::Worn);
    original->setScore(4321);
    CPropertyFile file;
    FieldSave::save(*original, file);
    const std::string field = file.getString("field.field", "");
    // Searching backwards from position 0 can only match at the start, so this is a "starts with"
    // check.
    EXPECT_EQ(field.rfind("-1 ", 0), 0u);  // the hole that starts the top row
    // One token per position for the balls (holes too), one per cell for the
    // states (holes skipped): 61 positions, 52 cells.
    EXPECT_EQ(std::count(field.begin(), field.end(), ' '), 61);
    const std::string cellBacks = file.getString("field.cellBacks", "");
    EXPECT_EQ(std::count(cellBacks.begin(), cellBacks.end(), ' '), 52);

    const char key[] = "Sav#Game!Key";
    const std::string scrambled = CPropertyFile::scramble(file.serialize(), key, 12);
    CPropertyFile loaded;
    // Key and length must be the same as for scrambling. The length 12 leaves out the terminating
    // zero of the array.
    loaded.parse(reinterpret_cast<const unsigned char*>(scrambled.data()), scrambled.size(), true, key, 12);

    // Another seed gives this board different random balls, so equal snapshots have to come from
    // the file.
    auto restored = makeField(holeyLevel(), nullptr, 77);
    ASSERT_TRUE(FieldSave::restore(*restored, loaded));
    const FieldSnapshot before = original->snapshot();
    const FieldSnapshot after = restored->snapshot();
    EXPECT_EQ(after.ballColors, before.ballColors);
    EXPECT_EQ(after.cellStates, before.cellStates);
    ASSERT_EQ(after.previews.size(), before.previews.size());
    for (size_t i = 0; i < before.previews.size(); ++i) {
        EXPECT_EQ(after.previews[i].x, before.previews[i].x);
        EXPECT_EQ(after.previews[i].y, before.previews[i].y);
        EXPECT_EQ(after.previews[i].color, before.previews[i].color);
    }
    EXPECT_EQ(restored->score(), 4321);
    // The original was already in play when it was saved. The state is not carried over: a
    // restored board starts with its intro again.
    EXPECT_EQ(restored->state(), CField::Intro);
}

TEST(FieldSaveTest, BoardSavedWithoutPreviewsGetsFreshOnes) {
    auto field = makeField(holeyLevel(), nullptr, 8);
    CPropertyFile file;
    FieldSave::save(*field, file);
    // Blanks only the previews. Unlike the ball and cell lists, this one may be empty without the
    // restore being refused.
    file.setString("field.newCells", "");
    auto restored = makeField(holeyLevel(), nullptr, 9);
    ASSERT_TRUE(FieldSave::restore(*restored, reparsed(file)));
    EXPECT_EQ(restored->previews().size(), 5u);  // 52 cells at 10 percent
}

// A player who quits mid-level and continues later expects the level clock to
// go on from where it stood, not from the restart.
TEST(FieldSaveTest, TimeOnLevelGoesOnAfterQuitAndContinue) {
    auto field = makePlayBoard(nullptr);
    // 100 updates of 20 ms give the 2000 ms asserted below, which also shows that the clock stood
    // at zero when play began.
    runUpdates(*field, 100, 20.0f);
    const int before = field->statTimeOnLevel();
    ASSERT_EQ(before, 2000);
    CPropertyFile file;
    FieldSave::save(*field, file);

    auto restored = makeField(makeLevel(9, 9, uniformMap(9, 9, '0')), nullptr, 2);
    ASSERT_TRUE(FieldSave::restore(*restored, reparsed(file)));
    EXPECT_EQ(restored->statTimeOnLevel(), before);
    // The intro must end before the clock moves. Its updates add nothing: the total checked below
    // is exactly 50 times 20 ms more than the saved time.
    finishIntro(*restored);
    runUpdates(*restored, 50, 20.0f);
    EXPECT_EQ(restored->statTimeOnLevel(), before + 1000);
}

TEST(FieldSaveTest, FileWithoutABoardLeavesTheBoardAsBuilt) {
    auto field = makeField(holeyLevel(), nullptr, 8);
    const FieldSnapshot built = field->snapshot();
    CPropertyFile complete;
    FieldSave::save(*field, complete);

    for (const char* dropped : {"field.field", "field.cellBacks"}) {
        // Empty, blank and absent are three ways of having no list, and all must be refused. The
        // null pointer needs its cast because the elements of the list must share one type.
        for (const char* replacement : {static_cast<const char*>(""), "   ", static_cast<const char*>(nullptr)}) {
            CPropertyFile file;
            for (const auto& [key, value] : complete.values()) {
                if (key != dropped) file.setString(key, value);
            }
            if (replacement) file.setString(dropped, replacement);
            // Replaces the copied score, so a restore that applied the score before finding the
            // list missing would be caught. The same board serves all six passes and must come
            // through each unchanged.
            file.setInt("field.score", 999);
            EXPECT_FALSE(FieldSave::restore(*field, file)) << dropped;
            EXPECT_EQ(field->snapshot().ballColors, built.ballColors);
            EXPECT_EQ(field->score(), built.score);
        }
    }
}

TEST(FieldSaveTest, HandEditedTextsReadWhatTheyCan) {
    struct Case {
        const char* field;
        const char* cellBacks;
        const char* newCells;
        std::vector<int> colors;
        std::vector<int> states;
        size_t previews;
    };
    // The rows cover, in order: normal text; mixed white space; words that read as -1 and "7x"
    // that reads as 7; a preview list that ends at its first bad token, so the valid "90 300 1" is
    // not counted; and numbers beyond the int range, which stop at its limits. The lowest int is
    // written as a subtraction because 2147483648 does not fit an int.
    const Case cases[] = {
        {"0 -1 -1 13 ", "3 0 1 ", "80 300 4 ", {0, -1, -1, 13}, {3, 0, 1}, 1},
        {"0  -1\t-1\n13", "3 0 1", "80 300 4", {0, -1, -1, 13}, {3, 0, 1}, 1},
        {"red 2 7x", "x 4", "80 300", {-1, 2, 7}, {-1, 4}, 0},
        {"5", "1", "80 300 4 81 x 2 90 300 1 ", {5}, {1}, 1},
        {"99999999999 -7", "-2147483649", "1 2 3 4 5 6 ", {2147483647, -7}, {-2147483647 - 1}, 2},
    };
    for (const Case& c : cases) {
        CPropertyFile file;
        file.setString("field.field", c.field);
        file.setString("field.cellBacks", c.cellBacks);
        file.setString("field.newCells", c.newCells);
        FieldSnapshot read;
        // Reading succeeds even for odd tokens and keeps values such as -7 that are no colour.
        // Sorting those out is left to the restore into a board.
        ASSERT_TRUE(FieldSave::readSnapshot(file, read)) << c.field;
        EXPECT_EQ(read.ballColors, c.colors) << c.field;
        EXPECT_EQ(read.cellStates, c.states) << c.field;
        EXPECT_EQ(read.previews.size(), c.previews) << c.field;
    }
}

// Whatever a damaged file holds, restoring never breaks the board: it stays
// a board of the level with known colours and states.
TEST(FieldSaveTest, GarbageTextsNeverBreakTheBoard) {
    const char* texts[] = {"", "-", "--1", "13 13 13 13 13 13 13 13 13 13 13 13 13 13 13 13 13 13 13",
                           "\x01\xff", "1e9 1e9 1e9", "-1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1"};
    // Seven texts in three keys give 343 combinations, each tried on a new board so that no damage
    // carries over.
    for (const char* field : texts) {
        for (const char* cells : texts) {
            for (const char* previews : texts) {
                CPropertyFile file;
                file.setString("field.field", field);
                file.setString("field.cellBacks", cells);
                file.setString("field.newCells", previews);
                auto board = makeField(exampleLevel(), nullptr, 3);
                // The result is ignored on purpose: some combinations are refused, for example an
                // empty ball list, and the board must be sound either way.
                FieldSave::restore(*board, file);
                const FieldSnapshot after = board->snapshot();
                // The sizes follow the level, four positions and three cells, however many tokens
                // the text holds.
                EXPECT_EQ(after.ballColors.size(), 4u);
                EXPECT_EQ(after.cellStates.size(), 3u);
                // For a ball -1 means none, but a preview must have a real colour, so its lower
                // limit is 0.
                for (int color : after.ballColors) EXPECT_TRUE(color >= -1 && color <= CBall::kBlast);
                for (const FieldSnapshot::Preview& p : after.previews) {
                    EXPECT_TRUE(p.color >= 0 && p.color <= CBall::kBlast);
                }
            }
        }
    }
}

// Saved games found by fuzzing, restored into a board and saved again, with
// what the saved key must then hold. A preview at a position just inside the
// int range used to be converted back from float past its end.
TEST(FieldSaveTest, SavedGamesFoundByFuzzingRestoreAndSaveAgain) {
    struct Case { const char* file; const char* key; const char* saved; };
    // The expected text holds two previews. The second has y 2147483647, which a float can only
    // hold as 2147483648, one more than an int can take, so saving must stop at the limit.
    const Case cases[] = {
        {"preview_past_int_range.txt", "field.newCells", "260 192 2 220 2147483647 1 "},
    };
    for (const Case& c : cases) {
        CPropertyFile file;
        // The data directory macro has to be a string literal, as it is joined to "/fuzz/" at
        // compile time.
        ASSERT_TRUE(file.load(std::string(VELMORA_RULES_TEST_DATA "/fuzz/") + c.file, true)) << c.file;
        auto field = makeField(exampleLevel(), nullptr);
        ASSERT_TRUE(FieldSave::restore(*field, file)) << c.file;
        CPropertyFile saved;
        FieldSave::save(*field, saved);
        EXPECT_EQ(saved.getString(c.key, "?"), c.saved) << c.file;
    }
}

}  // namespace
