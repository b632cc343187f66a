// A game played to its end on a tiny level of the test's own: every attempt
// fills the board, four lost attempts end the game, the player types a name,
// and the name is in the score table window and in "data/top7.tbl" after
// the program has quit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/application.h"
#include "build_settings.h"
#include "files/property_file.h"
#include "game/rules/current_game.h"
#include "game/rules/field.h"
#include "game/game_screen.h"
#include "program_run.h"
#include "screens/enter_name_dialog.h"
#include "screens/level_select_window.h"
#include "screens/main_menu_screen.h"
#include "screens/score_table.h"
#include "screens/score_table_window.h"
#include "ui/button.h"

namespace fs = std::filesystem;

namespace {

// Three rows (4, 5, 4 cells), five colours, no first balls and more new balls
// than cells: the empty board earns its bonus, the new balls fill every cell
// and the level is lost without a move.
void writeTinyLevel(const fs::path& folder) {
    fs::create_directories(folder / "levels");
    std::ofstream out(folder / "levels" / "level001.txt", std::ios::binary);
    out << "5\r\n0\r\n200\r\n0\r\n3\r\n5\r\n" << std::string(15, '0');
}

// When new balls happen to make a line the board is not full yet: move any
// ball to any free cell it can reach.
bool moveAnyBall(ProgramRun& run, const CField& board) {
    for (const CellPos& ball : board.cells()) {
        if (!board.ballAt(ball) || board.ballAt(ball)->state() != CBall::Idle) continue;
        for (const CellPos& cell : board.cells()) {
            std::vector<CellPos> path;
            if (board.ballAt(cell) || !board.findPath(ball.row, ball.col, cell.row, cell.col, path)) continue;
            const Vec4 a = board.cellCentre(ball.row, ball.col);
            const Vec4 b = board.cellCentre(cell.row, cell.col);
            run.press(a.x, a.y);
            run.move(b.x, b.y);
            run.release(b.x, b.y);
            return true;
        }
    }
    return false;
}

TEST(GameOver, FourLostLevelsEndTheGameAndTheNameReachesTheScoreTable) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
    // No pack: the loose folders are the data, so the test's level is read.
    const std::string folder = ProgramRun::makeFolder("game-over", false, false);
    writeTinyLevel(folder);
    {
        ProgramRun run(folder);
        ASSERT_TRUE(run.start());
        CMainMenuScreen& menu = run.menu();
        CGameScreen* started = run.startGameFromMenu();
        ASSERT_NE(started, nullptr);
        CGameScreen& game = *started;
        ASSERT_TRUE(run.dismissOpeningHint(game));

        int lostLevels = 0;
        int livesSeen = game.game().lives();
        bool panelShot = false;
        for (int frame = 0; frame < 20000 && !game.isGameOver(); ++frame) {
            CField& board = *game.game().board();
            if (board.levelOver() && board.state() == CField::Over) {
                if (board.panelAlpha() >= 1.0f && !board.clearStarted()) {
                    if (!panelShot) {
                        run.shot("20_lost_level_statistics");
                        panelShot = true;
                    }
                    run.click(400, 300);
                    continue;
                }
            } else if (board.state() == CField::Play && !board.levelOver() && !board.anyBallMoving() &&
                       !board.effectsRunning() && frame % 30 == 29) {
                bool full = true;
                for (const CellPos& cell : board.cells()) full = full && board.ballAt(cell) != nullptr;
                if (!full) moveAnyBall(run, board);
            }
            run.frame();
            if (game.game().lives() != livesSeen) {
                livesSeen = game.game().lives();
                ++lostLevels;
            }
        }
        ASSERT_TRUE(game.isGameOver());
        EXPECT_EQ(lostLevels, 4);
        EXPECT_EQ(game.game().lives(), -1);
        EXPECT_GT(game.game().totalScore(), 0);
        const int finalScore = game.game().totalScore();

        // The score beats an empty table: the name dialog is the receiver.
        ASSERT_NE(game.nameDialog(), nullptr);
        EXPECT_EQ(run.inputReceiver(), game.nameDialog());
        run.frames(60);
        run.shot("21_name_dialog_empty");
        run.type("Tester");
        run.frames(5);
        run.shot("22_name_dialog_typed");
        run.key(SDLK_RETURN);
        ASSERT_TRUE(run.runUntil([&] { return menu.scoreTableWindow() != nullptr && run.inputReceiver() == menu.scoreTableWindow(); }, 60));
        EXPECT_EQ(menu.keptGame(), nullptr);
        EXPECT_EQ(menu.scoreTable().name(0, 0), "Tester");
        EXPECT_EQ(menu.scoreTable().points(0, 0), finalScore);
        run.frames(40);
        run.shot("23_score_table_window");
        run.clickWidget(menu.scoreTableWindow()->closeButton());
        ASSERT_TRUE(run.runUntil([&] { return run.inputReceiver() == &menu; }, 60));
        run.pressCloseButton();
        run.frames(3);
        ASSERT_TRUE(run.quit());
        run.shutDown();

        CPropertyFile table;
        ASSERT_TRUE(table.load("data/top7.tbl", true, BuildSettings::kScoreKey,
                               static_cast<int>(std::strlen(BuildSettings::kScoreKey))));
        EXPECT_EQ(table.getString(CScoreTable::nameKey(0, 0), ""), "Tester");
        EXPECT_EQ(table.getInt(CScoreTable::pointsKey(0, 0), 0), finalScore);
        // A game that is over is not kept.
        CPropertyFile saved;
        ASSERT_TRUE(saved.load("data/saved.dat", true, BuildSettings::kSaveKey,
                               static_cast<int>(std::strlen(BuildSettings::kSaveKey))));
        EXPECT_FALSE(saved.has("game.m_level"));
    }
    fs::remove_all(folder);
}

// Plays the tiny level until its board has been lost once and replaced; a
// picture of the statistics panel is kept when a name is given.
void loseOneLevel(ProgramRun& run, CGameScreen& game, const std::string& panelShot = "") {
    const int lives = game.game().lives();
    for (int frame = 0; frame < 5000 && game.game().lives() == lives; ++frame) {
        CField& board = *game.game().board();
        if (board.levelOver() && board.state() == CField::Over && board.panelAlpha() >= 1.0f &&
            !board.clearStarted()) {
            if (!panelShot.empty()) run.shot(panelShot);
            run.click(400, 300);
            continue;
        }
        run.frame();
    }
}

// A game on the tiny level with no spare life left, past its opening hint.
CGameScreen* startLastLife(ProgramRun& run) {
    CGameScreen* game = run.startGameFromMenu();
    if (game == nullptr || !run.dismissOpeningHint(*game)) return nullptr;
    game->game().setLives(0);
    return game;
}

TEST(GameOver, EscapeInTheNameDialogEntersNemo) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
    const std::string folder = ProgramRun::makeFolder("nemo", false, false);
    writeTinyLevel(folder);
    {
        ProgramRun run(folder);
        ASSERT_TRUE(run.start());
        CGameScreen* game = startLastLife(run);
        ASSERT_NE(game, nullptr);
        loseOneLevel(run, *game, "24_last_life_lost_statistics");
        ASSERT_TRUE(game->isGameOver());
        ASSERT_NE(game->nameDialog(), nullptr);
        const int finalScore = game->game().totalScore();
        // The dialog, not the game screen, is the receiver: Escape closes it
        // and the empty name counts as "Nemo".
        run.key(SDLK_ESCAPE);
        CMainMenuScreen& menu = run.menu();
        ASSERT_TRUE(run.runUntil([&] { return menu.scoreTableWindow() != nullptr; }, 60));
        EXPECT_EQ(menu.scoreTable().name(0, 0), "Nemo");
        EXPECT_EQ(menu.scoreTable().points(0, 0), finalScore);
    }
    fs::remove_all(folder);
}

// The other outcome: every cell cleaned (set up directly, as no scripted move
// can be sure to clean the tiny board) ends the level won, with its own panel
// and no life lost.
TEST(GameOver, AWonLevelShowsItsOwnPanelAndCostsNoLife) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
    const std::string folder = ProgramRun::makeFolder("won", false, false);
    writeTinyLevel(folder);
    {
        ProgramRun run(folder);
        ASSERT_TRUE(run.start());
        CGameScreen* started = run.startGameFromMenu();
        ASSERT_NE(started, nullptr);
        CGameScreen& game = *started;
        CField& board = *game.game().board();
        ASSERT_EQ(board.state(), CField::Intro);
        for (const CellPos& cell : board.cells()) board.setCellState(cell.row, cell.col, CCellBack::Clean);
        // A won board with no ball left clears at once; two balls keep the
        // panel up until the click.
        ASSERT_NE(board.putBall(1, 0, 0), nullptr);
        ASSERT_NE(board.putBall(1, 4, 1), nullptr);
        EXPECT_EQ(board.cellsLeftToClean(), 0);
        run.frames(30);
        run.click(400, 300);  // the opening hint
        ASSERT_TRUE(run.runUntil([&] { return board.state() == CField::Over && board.panelAlpha() >= 1.0f; }, 600));
        EXPECT_TRUE(board.levelCompleted());
        run.shot("25_won_level_statistics");
        EXPECT_EQ(game.game().lives(), CCurrentGame::kStartingLives);
    }
    fs::remove_all(folder);
}

TEST(GameOver, AScoreEqualToTheSeventhDoesNotEnterTheTable) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
    const std::string folder = ProgramRun::makeFolder("tie", false, false);
    writeTinyLevel(folder);
    // One lost attempt on the tiny level earns exactly the empty-board bonus.
    const int finalScore = 25000;
    {
        CScoreTable full(2);
        for (int i = 0; i < CScoreTable::kRecords; ++i) full.insert(0, finalScore, "Ann");
        CPropertyFile file;
        full.store(file);
        ASSERT_TRUE(file.save((fs::path(folder) / "data" / "top7.tbl").string(), BuildSettings::kScoreKey,
                              static_cast<int>(std::strlen(BuildSettings::kScoreKey))));
    }
    {
        ProgramRun run(folder);
        ASSERT_TRUE(run.start());
        CGameScreen* game = startLastLife(run);
        ASSERT_NE(game, nullptr);
        loseOneLevel(run, *game);
        ASSERT_TRUE(game->isGameOver());
        ASSERT_EQ(game->game().totalScore(), finalScore);
        EXPECT_EQ(game->nameDialog(), nullptr);
        CMainMenuScreen& menu = run.menu();
        ASSERT_TRUE(run.runUntil([&] { return run.inputReceiver() == &menu; }, 30));
        EXPECT_EQ(menu.keptGame(), nullptr);
        EXPECT_EQ(menu.scoreTableWindow(), nullptr);
        EXPECT_EQ(menu.scoreTable().name(0, 6), "Ann");
    }
    fs::remove_all(folder);
}

}  // namespace
