// The real program from an empty folder: the first start, a game begun from
// the level choice, a move, the way back to the menu and into the kept game,
// options, help, the window's close button and a restart that offers the kept
// game again. Every screen and dialog is saved as a picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "app/application.h"
#include "app/config.h"
#include "game/rules/field.h"
#include "game/field_controller.h"
#include "game/game_screen.h"
#include "program_run.h"
#include "screens/continue_dialog.h"
#include "screens/help_window.h"
#include "screens/level_select_window.h"
#include "screens/main_menu_screen.h"
#include "screens/options_window.h"
#include "ui/button.h"
#include "ui/check_box.h"

namespace fs = std::filesystem;

namespace {


bool isNeighbour(const CField& board, CellPos a, CellPos b) {
    for (const CellPos& n : board.geometry().neighbours(a.row, a.col)) {
        if (n == b) return true;
    }
    return false;
}

// Whether a ball beside the cell has a colour that `matches` accepts.
template <typename Match>
bool besideABallOf(const CField& board, CellPos cell, Match matches) {
    for (const CellPos& m : board.geometry().neighbours(cell.row, cell.col)) {
        const CBall* other = board.cellExists(m.row, m.col) ? board.ballAt(m) : nullptr;
        if (other && matches(other->color())) return true;
    }
    return false;
}

// Walls in a free cell with balls on its free neighbours, each of a colour none
// of its own neighbours has, so that no line forms and they stay. Answers the
// walled cell and a ball that may be picked up away from it.
bool wallInAFreeCell(CField& board, CellPos& walled, CellPos& picked) {
    for (const CellPos& cell : board.cells()) {
        if (board.ballAt(cell) || board.cellBackAt(cell.row, cell.col)->state() == CCellBack::Locked) continue;
        std::vector<CellPos> wall;
        for (const CellPos& n : board.geometry().neighbours(cell.row, cell.col)) {
            if (board.cellExists(n.row, n.col) && !board.ballAt(n)) wall.push_back(n);
        }
        if (wall.size() > 3) continue;
        // A wall ball takes a colour none of its neighbours has, so it makes
        // no line; a special ball beside it joins every colour, so such a
        // cell is passed over.
        const auto besideASpecial = [&board](CellPos n) { return besideABallOf(board, n, CBall::isSpecial); };
        if (std::any_of(wall.begin(), wall.end(), besideASpecial)) continue;
        bool placed = true;
        for (const CellPos& n : wall) {
            int colour = 0;
            while (colour < board.colorCount() && besideABallOf(board, n, [colour](int c) { return c == colour; })) {
                ++colour;
            }
            if (colour == board.colorCount() || !board.putBall(n.row, n.col, colour)) {
                placed = false;
                break;
            }
        }
        if (!placed) return false;
        walled = cell;
        for (const CellPos& ball : board.cells()) {
            const CBall* b = board.ballAt(ball);
            if (b && b->state() == CBall::Idle && !isNeighbour(board, ball, cell) &&
                board.cellBackAt(ball.row, ball.col)->state() != CCellBack::Locked) {
                picked = ball;
                return true;
            }
        }
        return false;
    }
    return false;
}

std::int64_t writeTime(const fs::path& file) {
    return static_cast<std::int64_t>(fs::last_write_time(file).time_since_epoch().count());
}

class FirstRun : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
        folder = ProgramRun::makeFolder("first-run", true, true);
    }
    void TearDown() override {
        if (!folder.empty()) fs::remove_all(folder);
    }
    std::string folder;
};

TEST_F(FirstRun, APlayerTourOfTheWholeProgramSurvivesARestart) {
    FieldSnapshot keptBoard;
    int keptLevel = 0;
    {
        ProgramRun run(folder);
        ASSERT_TRUE(run.start("00_splash"));
        // No settings yet: a first start opens in full screen.
        EXPECT_TRUE(config().m_first_start);
        EXPECT_TRUE(run.app().isFullScreen());
        run.frames(20);
        run.shot("01_main_menu");
        CMainMenuScreen& menu = run.menu();
        ASSERT_EQ(run.inputReceiver(), &menu);
        EXPECT_EQ(menu.keptGame(), nullptr);

        // Play opens the level choice; its start button begins a game.
        run.clickWidget(*menu.m_game_btn);
        ASSERT_TRUE(run.runUntil([&] { return menu.levelSelectWindow() && run.inputReceiver() == static_cast<CScreen*>(menu.levelSelectWindow()); }, 60));
        run.frames(20);
        run.shot("02_level_choice");
        EXPECT_EQ(menu.levelSelectWindow()->chosenLevel(), 1);
        run.clickWidget(*menu.levelSelectWindow()->m_ok_btn);
        ASSERT_TRUE(run.runUntil([&] { return run.gameScreen() != nullptr; }, 60));
        CGameScreen& game = *run.gameScreen();
        EXPECT_EQ(game.boardLevel(), 1);

        // The first start explains the game; the board waits behind the hint.
        ASSERT_EQ(game.hintCount(), 1u);
        run.frames(40);
        run.shot("03_game_opening_hint");
        EXPECT_EQ(game.game().board()->state(), CField::Intro);
        run.click(400, 300);
        ASSERT_TRUE(run.runUntil([&] { return game.hintCount() == 0; }, 200));
        ASSERT_TRUE(run.runUntil([&] { return game.game().board()->state() == CField::Play; }, 400));
        run.shot("04_game_board");

        // A move: pick up a ball, let go over a free cell it can reach.
        CField& board = *game.game().board();
        CellPos from, to;
        ASSERT_TRUE(findBoardMove(board, from, to));
        const int color = board.ballAt(from)->color();
        const Vec4 a = board.cellCentre(from.row, from.col);
        const Vec4 b = board.cellCentre(to.row, to.col);
        run.press(a.x, a.y);
        run.move((a.x + b.x) / 2, (a.y + b.y) / 2);
        run.move(b.x, b.y);
        run.shot("05_game_path");
        run.release(b.x, b.y);
        ASSERT_TRUE(run.runUntil([&] { return board.ballAt(from) == nullptr; }, 200)) << "the ball never left";
        run.frames(60);
        run.shot("06_game_after_move");
        const CBall* moved = board.ballAt(to);
        // Either the ball rests where it was sent or it made a line and went.
        if (moved) {
            EXPECT_EQ(moved->color(), color);
        }
        ASSERT_TRUE(run.runUntil([&] { return board.state() == CField::Play && !board.anyBallMoving(); }, 400));

        // A free cell no path reaches: pointing at it shows a red cross instead
        // of the ghost ball, and letting go there bonks and keeps the ball.
        CellPos walled, picked;
        ASSERT_TRUE(wallInAFreeCell(board, walled, picked));
        run.frames(10);
        ASSERT_EQ(board.ballAt(walled), nullptr);
        const Vec4 p = board.cellCentre(picked.row, picked.col);
        const Vec4 w = board.cellCentre(walled.row, walled.col);
        run.press(p.x, p.y);
        run.move(w.x, w.y);
        ASSERT_NE(game.controller(), nullptr);
        EXPECT_TRUE(game.controller()->noWayShown());
        EXPECT_FALSE(game.controller()->ghostShown());
        run.shot("06a_game_no_way_cue");
        run.release(w.x, w.y);
        EXPECT_TRUE(game.controller()->isHolding()) << "the ball stays picked after no way";
        EXPECT_TRUE(board.isSelected(picked.row, picked.col));
        run.click(p.x, p.y);  // a click on the picked ball itself puts it back
        EXPECT_FALSE(game.controller()->isHolding());
        ASSERT_TRUE(run.runUntil([&] { return board.state() == CField::Play && !board.anyBallMoving(); }, 400));

        // Escape goes back to the menu, which keeps the game.
        const FieldSnapshot beforeLeaving = board.snapshot();
        run.key(SDLK_ESCAPE);
        ASSERT_TRUE(run.runUntil([&] { return run.inputReceiver() == &menu; }, 30));
        run.frames(10);
        EXPECT_EQ(menu.keptGame(), &game);

        // Play now offers the kept game with its level and score.
        run.clickWidget(*menu.m_game_btn);
        ASSERT_TRUE(run.runUntil([&] { return menu.continueDialog() != nullptr; }, 30));
        CContinueDialog& dialog = *menu.continueDialog();
        EXPECT_EQ(dialog.m_level, 1);
        EXPECT_EQ(dialog.m_score, board.score());
        run.frames(30);
        run.shot("07_continue_dialog");
        run.clickWidget(*dialog.m_continuesaved_btn, dialog.m_x, dialog.m_y);
        ASSERT_TRUE(run.runUntil([&] { return run.gameScreen() == &game; }, 60));
        EXPECT_EQ(game.game().board(), &board);
        EXPECT_EQ(board.snapshot().ballColors, beforeLeaving.ballColors);
        run.frames(10);
        run.shot("08_game_continued");
        run.clickWidget(*game.mainMenuButton());
        ASSERT_TRUE(run.runUntil([&] { return run.inputReceiver() == &menu; }, 30));

        // Options: dragons off and on, full screen off and on.
        run.clickWidget(*menu.m_options_btn);
        ASSERT_TRUE(run.runUntil([&] { return menu.optionsWindow() && run.inputReceiver() == static_cast<CScreen*>(menu.optionsWindow()); }, 60));
        COptionsWindow& options = *menu.optionsWindow();
        run.frames(20);
        run.shot("09_options");
        const bool dragons = config().m_show_dragons;
        run.clickWidget(*options.m_dragons_cb);
        run.frames(2);
        EXPECT_NE(options.m_dragons_cb->isChecked(), dragons);
        run.clickWidget(*options.m_fs_cb);
        ASSERT_TRUE(run.runUntil([&] { return !run.app().isFullScreen(); }, 30));
        run.frames(10);
        run.shot("10_options_windowed");
        run.clickWidget(*options.m_fs_cb);
        ASSERT_TRUE(run.runUntil([&] { return run.app().isFullScreen(); }, 30));
        run.clickWidget(*options.m_dragons_cb);
        run.frames(2);
        EXPECT_EQ(options.m_dragons_cb->isChecked(), dragons);
        run.clickWidget(*options.m_close_btn);
        ASSERT_TRUE(run.runUntil([&] { return run.inputReceiver() == &menu; }, 30));
        EXPECT_EQ(config().m_show_dragons, dragons);

        // Help: a page forward and back.
        run.clickWidget(*menu.m_help_btn);
        ASSERT_TRUE(run.runUntil([&] { return menu.helpWindow() && run.inputReceiver() == static_cast<CScreen*>(menu.helpWindow()); }, 60));
        CHelpWindow& help = *menu.helpWindow();
        run.frames(20);
        run.shot("11_help_first_page");
        ASSERT_GT(help.pageCount(), 1);
        const int firstPage = help.currentPage();
        run.clickWidget(*help.m_next_btn);
        run.frames(10);
        EXPECT_EQ(help.currentPage(), firstPage + 1);
        run.shot("12_help_second_page");
        run.clickWidget(*help.m_prev_btn);
        run.frames(5);
        EXPECT_EQ(help.currentPage(), firstPage);
        run.clickWidget(*help.m_close_btn);
        ASSERT_TRUE(run.runUntil([&] { return run.inputReceiver() == &menu; }, 30));

        // The close button ends the loop; shutdown writes the three files.
        keptBoard = game.game().board()->snapshot();
        keptLevel = game.boardLevel();
        run.pressCloseButton();
        run.frames(5);
        ASSERT_TRUE(run.quit());
        run.shutDown();
    }
    const fs::path dir(folder);
    const fs::path saved = dir / "data" / "saved.dat";
    const fs::path table = dir / "data" / "top7.tbl";
    const fs::path settings = dir / "data" / "dx.cfg";
    ASSERT_TRUE(fs::exists(saved));
    ASSERT_TRUE(fs::exists(table));
    ASSERT_TRUE(fs::exists(settings));
    EXPECT_LE(writeTime(saved), writeTime(table));
    EXPECT_LE(writeTime(table), writeTime(settings));
    EXPECT_TRUE(fs::exists(dir / "game.log"));

    // A restart offers the kept game with its board as it was left.
    {
        ProgramRun run(folder);
        ASSERT_TRUE(run.start());
        EXPECT_FALSE(config().m_first_start);
        CMainMenuScreen& menu = run.menu();
        ASSERT_NE(menu.keptGame(), nullptr);
        auto* game = dynamic_cast<CGameScreen*>(menu.keptGame());
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->boardLevel(), keptLevel);
        const FieldSnapshot restored = game->game().board()->snapshot();
        EXPECT_EQ(restored.ballColors, keptBoard.ballColors);
        EXPECT_EQ(restored.cellStates, keptBoard.cellStates);
        EXPECT_EQ(restored.score, keptBoard.score);
        run.frames(10);
        run.clickWidget(*menu.m_game_btn);
        ASSERT_TRUE(run.runUntil([&] { return menu.continueDialog() != nullptr; }, 30));
        run.frames(30);
        run.shot("13_continue_after_restart");
        CContinueDialog& dialog = *menu.continueDialog();
        run.clickWidget(*dialog.m_continuesaved_btn, dialog.m_x, dialog.m_y);
        ASSERT_TRUE(run.runUntil([&] { return run.gameScreen() == game; }, 60));
        // Not a first start any more, and hints are off by default: no hint.
        EXPECT_EQ(game->hintCount(), 0u);
        run.frames(60);
        run.shot("14_game_after_restart");
        run.pressCloseButton();
        run.frames(3);
        EXPECT_TRUE(run.quit());
    }
}

}  // namespace
