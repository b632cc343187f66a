// A level won when the next level's file is missing: the game ends as after
// the last level, the player is told why (headless, the message box goes to
// "game.log"), and nothing half-made is kept.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/rules/field.h"
#include "game/game_screen.h"
#include "program_run.h"
#include "screens/level_select_window.h"
#include "screens/main_menu_screen.h"
#include "ui/button.h"

namespace fs = std::filesystem;

namespace {

// One row of five: four worn cells and a clean one, two colours, no balls
// and no new balls; the test puts the balls itself.
void writeOneRowLevel(const fs::path& folder) {
    fs::create_directories(folder / "levels");
    std::ofstream out(folder / "levels" / "level001.txt", std::ios::binary);
    out << "2\r\n0\r\n0\r\n0\r\n1\r\n5\r\n11112";
}

TEST(NextLevel, AWinBeforeAMissingLevelEndsTheGameAndSaysWhy) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
    // No pack and only the test's level 1: level 2 is missing.
    const std::string folder = ProgramRun::makeFolder("next-level-missing", false, false);
    writeOneRowLevel(folder);
    {
        ProgramRun run(folder);
        ASSERT_TRUE(run.start());
        CGameScreen* started = run.startGameFromMenu();
        ASSERT_NE(started, nullptr);
        CGameScreen& game = *started;
        ASSERT_TRUE(run.dismissOpeningHint(game));
        CField& board = *game.game().board();
        // A board without balls waits for one; the clean cell gets the other colour.
        board.putBall(0, 4, 1);
        ASSERT_TRUE(run.runUntil([&] { return board.state() == CField::Play && !board.anyBallMoving(); }, 400));

        // A line of four over the worn cells cleans the whole board.
        for (int col = 0; col < 4; ++col) board.putBall(0, col, 0);
        ASSERT_TRUE(run.runUntil([&] { return board.levelOver(); }, 600));
        ASSERT_TRUE(board.levelCompleted());
        for (int frame = 0; frame < 3000 && !game.isGameOver(); ++frame) {
            CField* shown = game.game().board();
            if (shown && shown->levelOver() && shown->state() == CField::Over && shown->panelAlpha() >= 1.0f &&
                !shown->clearStarted())
                run.click(400, 300);
            run.frame();
        }
        ASSERT_TRUE(game.isGameOver());
        ASSERT_NE(game.game().board(), nullptr);
        EXPECT_EQ(game.boardLevel(), 1);
        EXPECT_FALSE(game.game().board()->levelOver());
        EXPECT_EQ(game.game().lives(), 3);
        run.frames(30);
        run.pressCloseButton();
        run.frames(3);
        ASSERT_TRUE(run.quit());
        run.shutDown();
    }
    std::ifstream logFile(fs::path(folder) / "game.log");
    std::stringstream log;
    log << logFile.rdbuf();
    EXPECT_NE(log.str().find("Level 2 cannot be played: its file levels/level002.txt is missing or damaged."),
              std::string::npos)
        << log.str();
    fs::remove_all(folder);
}

}  // namespace
