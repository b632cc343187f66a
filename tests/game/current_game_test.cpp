#include <gtest/gtest.h>

#include <memory>

#include "field_test_support.h"
#include "files/property_file.h"
#include "game/rules/current_game.h"

namespace {

constexpr int kRed = 0;
constexpr int kBlue = 1;

// Every level is the same row of five: four worn cells and a clean one.
CCurrentGame::BoardBuilder rowOfFive(FieldHost* host) {
    return [host](int level) {
        FieldOptions options;
        options.host = host;
        options.seed = 7;
        return std::make_unique<CField>(makeLevel(1, 5, "11112"), level, options);
    };
}

// Runs the board until the statistics panel has been dismissed and play is
// back, which is when the game looks at the ended level.
void dismissPanel(CField& board) {
    ASSERT_TRUE(board.levelOver());
    board.onClick(400, 300);
    for (int i = 0; i < 2000 && board.state() != CField::Play; ++i) board.update(16.0f);
    ASSERT_EQ(board.state(), CField::Play);
}

// A line of four reds over the worn cells cleans the whole board.
void winLevel(CField& board, int score) {
    board.putBall(0, 4, kBlue);
    finishIntro(board);
    runUpdates(board, 60);
    board.setScore(score);
    for (int col = 0; col < 4; ++col) board.putBall(0, col, kRed);
    for (int i = 0; i < 500 && !board.levelOver(); ++i) board.update(16.0f);
    ASSERT_TRUE(board.levelCompleted());
    dismissPanel(board);
}

// Five resting balls in alternating colours fill the board with no line.
void loseLevel(CField& board, int score) {
    for (int col = 0; col < 5; ++col) board.putBall(0, col, col % 2 == 0 ? kRed : kBlue);
    finishIntro(board);
    board.setScore(score);
    settle(board);
    ASSERT_FALSE(board.levelCompleted());
    dismissPanel(board);
}

TEST(CurrentGame, ANewGameStartsAtItsLevelWithThreeLivesAndNoScore) {
    RecordingHost host;
    CCurrentGame game(12, rowOfFive(&host));
    ASSERT_NE(game.board(), nullptr);
    EXPECT_EQ(game.board()->levelNumber(), 12);
    EXPECT_EQ(game.lives(), 3);
    EXPECT_EQ(game.totalScore(), 0);
    EXPECT_FALSE(game.isGameOver());
    EXPECT_FALSE(game.checkLevelEnd().ended);
}

TEST(CurrentGame, AWonLevelLeadsToTheNextWithBothBonusesAdded) {
    RecordingHost host;
    CCurrentGame game(4, rowOfFive(&host));
    CField* won = game.board();
    winLevel(*won, 1000);
    const int expected = won->score() + won->statTimeBonus() + won->statChainBonus();
    EXPECT_GT(won->statTimeBonus(), 0);
    EXPECT_EQ(won->statChainBonus(), 1250);

    const CCurrentGame::LevelEnd end = game.checkLevelEnd();
    EXPECT_TRUE(end.ended);
    EXPECT_TRUE(end.completed);
    EXPECT_FALSE(end.gameOver);
    EXPECT_EQ(game.totalScore(), expected);
    ASSERT_NE(game.board(), nullptr);
    EXPECT_EQ(game.board()->levelNumber(), 5);
    EXPECT_EQ(game.board()->score(), expected);
    EXPECT_EQ(game.lives(), 3);
    // Building the next board is what unlocks it in the level choice.
    ASSERT_FALSE(host.levelsRaised.empty());
    EXPECT_EQ(host.levelsRaised.back(), 5);
}

TEST(CurrentGame, TheLevelEndWaitsUntilTheStatisticsPanelIsDismissed) {
    CCurrentGame game(1, rowOfFive(nullptr));
    CField& board = *game.board();
    for (int col = 0; col < 5; ++col) board.putBall(0, col, col % 2 == 0 ? kRed : kBlue);
    finishIntro(board);
    settle(board);
    ASSERT_TRUE(board.levelOver());
    ASSERT_EQ(board.state(), CField::Over);
    EXPECT_FALSE(game.checkLevelEnd().ended);
    EXPECT_EQ(game.board(), &board);
    EXPECT_EQ(game.lives(), 3);
}

TEST(CurrentGame, ALostLevelIsReplayedWithTheScoreReachedAndCostsALife) {
    struct Case {
        int livesBefore;
        int livesAfter;
        int shownLives;
        bool gameOver;
    };
    const Case cases[] = {
        {3, 2, 2, false},
        {1, 0, 0, false},  // the last spare life is spent: still playing
        {0, -1, 0, true},  // no spare life left: the game is over, shown as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.livesBefore);
        CCurrentGame game(9, rowOfFive(nullptr));
        game.setLives(c.livesBefore);
        loseLevel(*game.board(), 4321);
        const CCurrentGame::LevelEnd end = game.checkLevelEnd();
        EXPECT_TRUE(end.ended);
        EXPECT_FALSE(end.completed);
        EXPECT_EQ(end.gameOver, c.gameOver);
        EXPECT_EQ(game.isGameOver(), c.gameOver);
        EXPECT_EQ(game.lives(), c.livesAfter);
        EXPECT_EQ(game.shownLives(), c.shownLives);
        // No bonus for a lost level; the new board of the same level starts
        // fresh with the game's score.
        EXPECT_EQ(game.totalScore(), 4321);
        ASSERT_NE(game.board(), nullptr);
        EXPECT_EQ(game.board()->levelNumber(), 9);
        EXPECT_EQ(game.board()->score(), 4321);
        EXPECT_FALSE(game.board()->levelOver());
        EXPECT_EQ(ballCount(*game.board()), 0);
    }
}

TEST(CurrentGame, WinningTheLastLevelEndsTheGameWithItsBoardShownAgain) {
    CCurrentGame game(CCurrentGame::kLastLevel, rowOfFive(nullptr));
    winLevel(*game.board(), 500);
    const CCurrentGame::LevelEnd end = game.checkLevelEnd();
    EXPECT_TRUE(end.completed);
    EXPECT_TRUE(end.gameOver);
    EXPECT_TRUE(game.isGameOver());
    EXPECT_EQ(game.lives(), 3);
    ASSERT_NE(game.board(), nullptr);
    EXPECT_EQ(game.board()->levelNumber(), 100);
    EXPECT_EQ(game.board()->score(), game.totalScore());
}

TEST(CurrentGame, TheSavedGameRestoresLevelLivesAndBoard) {
    CCurrentGame game(37, rowOfFive(nullptr));
    game.setLives(1);
    CField& board = *game.board();
    board.putBall(0, 1, kRed);
    board.putBall(0, 3, kBlue);
    board.setScore(777);
    CPropertyFile file;
    ASSERT_TRUE(game.saveGame(file));
    EXPECT_EQ(file.getInt("game.m_level", 0), 37);
    EXPECT_EQ(file.getInt("game.m_lives", 0), 1);
    EXPECT_EQ(file.getInt("field.score", 0), 777);

    CCurrentGame restored(1, rowOfFive(nullptr));
    ASSERT_TRUE(restored.loadGame(file));
    EXPECT_EQ(restored.board()->levelNumber(), 37);
    EXPECT_EQ(restored.lives(), 1);
    EXPECT_EQ(restored.board()->score(), 777);
    const FieldSnapshot a = board.snapshot();
    const FieldSnapshot b = restored.board()->snapshot();
    EXPECT_EQ(a.ballColors, b.ballColors);
    EXPECT_EQ(a.cellStates, b.cellStates);
}

TEST(CurrentGame, ASavedGameWithoutLivesGivesThreeAndOneWithoutALevelIsNoGame) {
    CCurrentGame source(20, rowOfFive(nullptr));
    source.setLives(0);
    CPropertyFile file;
    source.saveGame(file);

    CPropertyFile withoutLives;
    for (const auto& [key, value] : file.values())
        if (key != "game.m_lives") withoutLives.setString(key, value);
    CCurrentGame restored(1, rowOfFive(nullptr));
    ASSERT_TRUE(restored.loadGame(withoutLives));
    EXPECT_EQ(restored.lives(), 3);
    EXPECT_EQ(restored.board()->levelNumber(), 20);

    const char* badLevels[] = {nullptr, "-1", "0", "101"};
    for (const char* level : badLevels) {
        SCOPED_TRACE(level ? level : "(missing)");
        CPropertyFile broken;
        for (const auto& [key, value] : file.values())
            if (key != "game.m_level") broken.setString(key, value);
        if (level) broken.setString("game.m_level", level);
        CCurrentGame kept(5, rowOfFive(nullptr));
        kept.setLives(2);
        CField* before = kept.board();
        EXPECT_FALSE(kept.loadGame(broken));
        EXPECT_EQ(kept.board(), before);
        EXPECT_EQ(kept.lives(), 2);
    }
}

// Levels whose file is missing or damaged get no board from the builder.
CCurrentGame::BoardBuilder rowOfFiveExcept(int unreadable) {
    return [unreadable](int level) -> std::unique_ptr<CField> {
        if (level == unreadable) return nullptr;
        return rowOfFive(nullptr)(level);
    };
}

// Only the first board asked for can be built: the level's file is gone
// after the game started.
CCurrentGame::BoardBuilder firstBoardOnly() {
    auto built = std::make_shared<int>(0);
    return [built](int level) -> std::unique_ptr<CField> {
        if ((*built)++ > 0) return nullptr;
        return rowOfFive(nullptr)(level);
    };
}

// The level that should follow cannot be read: the game ends (the player is
// told by the game screen), and what is kept is a valid game or none at all.
TEST(CurrentGame, AnUnreadableLevelThatShouldFollowEndsTheGame) {
    const struct {
        const char* what;
        bool won;
        CCurrentGame::BoardBuilder build;
        int unreadable;  // level 4 is played, level 5 follows it
        int boardLevel;  // 0: no board is left
    } cases[] = {
        {"next level after a win", true, rowOfFiveExcept(5), 5, 4},
        {"the lost level itself, gone since it started", false, firstBoardOnly(), 4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CCurrentGame game(4, c.build);
        if (c.won) winLevel(*game.board(), 1000);
        else loseLevel(*game.board(), 1000);
        const CCurrentGame::LevelEnd end = game.checkLevelEnd();
        EXPECT_TRUE(end.ended);
        EXPECT_EQ(end.unplayableLevel, c.unreadable);
        EXPECT_TRUE(end.gameOver);
        EXPECT_TRUE(game.isGameOver());
        CPropertyFile kept;
        ASSERT_TRUE(game.saveGame(kept));
        if (c.boardLevel == 0) {
            EXPECT_EQ(game.board(), nullptr);
            EXPECT_EQ(kept.getInt("game.m_level", -1), -1);
            continue;
        }
        ASSERT_NE(game.board(), nullptr);
        EXPECT_EQ(game.board()->levelNumber(), c.boardLevel);
        EXPECT_EQ(game.board()->score(), game.totalScore());
        EXPECT_FALSE(game.board()->levelOver());
        EXPECT_EQ(game.lives(), CCurrentGame::kStartingLives);
        EXPECT_EQ(kept.getInt("game.m_level", -1), c.boardLevel);
        CCurrentGame restored(1, rowOfFiveExcept(c.unreadable));
        EXPECT_TRUE(restored.loadGame(kept));
    }
}

TEST(CurrentGame, ASavedLevelThatCannotBeReadIsNoGameAndChangesNothing) {
    CCurrentGame source(9, rowOfFive(nullptr));
    CPropertyFile file;
    source.saveGame(file);
    CCurrentGame kept(3, rowOfFiveExcept(9));
    CField* before = kept.board();
    EXPECT_FALSE(kept.loadGame(file));
    EXPECT_EQ(kept.board(), before);
}

TEST(CurrentGame, ASavedGameWithoutTheBoardFailsToLoad) {
    CPropertyFile file;
    file.setInt("game.m_level", 8);
    file.setInt("game.m_lives", 2);
    CCurrentGame game(1, rowOfFive(nullptr));
    EXPECT_FALSE(game.loadGame(file));
}

}  // namespace
