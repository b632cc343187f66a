// Keys of the game screen a player leans on: Backspace (or Ctrl+Z, or the
// undo button) takes the last move back once, P stops the board and its
// clock until the next key.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/application.h"
#include "game/effects.h"
#include "game/game_screen.h"
#include "game/rules/current_game.h"
#include "game/rules/field.h"
#include "program_run.h"
#include "ui/button.h"

namespace fs = std::filesystem;

namespace {


double meanBrightness(const ReadFrame& frame) {
    double sum = 0.0;
    for (const std::uint8_t value : frame.rgb) sum += value;
    return frame.rgb.empty() ? 0.0 : sum / static_cast<double>(frame.rgb.size());
}

void expectSameBoard(const FieldSnapshot& a, const FieldSnapshot& b) {
    EXPECT_EQ(a.ballColors, b.ballColors);
    EXPECT_EQ(a.cellStates, b.cellStates);
    ASSERT_EQ(a.previews.size(), b.previews.size());
    for (size_t i = 0; i < a.previews.size(); ++i) EXPECT_EQ(a.previews[i].color, b.previews[i].color);
    EXPECT_EQ(a.score, b.score);
    EXPECT_EQ(a.statBallsExploded, b.statBallsExploded);
}

class GameKeys : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
        folder = ProgramRun::makeFolder("game-keys", true, true);
    }
    void TearDown() override {
        if (!folder.empty()) fs::remove_all(folder);
    }
    std::string folder;
};

TEST_F(GameKeys, BackspaceTakesTheLastMoveBackOnceAndPStopsTheClock) {
    ProgramRun run(folder);
    ASSERT_TRUE(run.start());
    CGameScreen* game = run.startGameFromMenu();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(run.dismissOpeningHint(*game));
    CField& board = *game->game().board();
    auto atRest = [&] { return board.state() == CField::Play && board.atRest(); };
    ASSERT_TRUE(run.runUntil(atRest, 400));

    // One move made with two clicks, played out until the board rests again.
    auto playMove = [&] {
        CellPos from, to;
        ASSERT_TRUE(findBoardMove(board, from, to));
        const Vec4 a = board.cellCentre(from.row, from.col);
        const Vec4 b = board.cellCentre(to.row, to.col);
        run.click(a.x, a.y);
        run.click(b.x, b.y);
        ASSERT_TRUE(run.runUntil([&] { return board.ballAt(from) == nullptr; }, 200)) << "the ball never left";
        ASSERT_TRUE(run.runUntil(atRest, 600));
    };

    // A move, then Backspace: the board as it was before the move.
    const FieldSnapshot before = board.snapshot();
    ASSERT_NO_FATAL_FAILURE(playMove());
    run.key(SDLK_BACKSPACE);
    ASSERT_TRUE(run.runUntil(atRest, 200));
    run.shot("game_after_undo");
    expectSameBoard(board.snapshot(), before);
    // Once only: Ctrl+Z now changes nothing.
    const FieldSnapshot undone = board.snapshot();
    EXPECT_FALSE(board.canUndo());
    EXPECT_FALSE(game->undoLastMove());
    expectSameBoard(board.snapshot(), undone);

    // The same with the undo button, which shows while there is a move to take back.
    EXPECT_FALSE(game->undoButton()->m_visible);
    const FieldSnapshot beforeSecond = board.snapshot();
    ASSERT_NO_FATAL_FAILURE(playMove());
    run.frames(2);
    ASSERT_TRUE(game->undoButton()->m_visible);
    run.shot("game_undo_button");
    run.clickWidget(*game->undoButton());
    ASSERT_TRUE(run.runUntil(atRest, 200));
    run.frames(2);
    expectSameBoard(board.snapshot(), beforeSecond);
    EXPECT_FALSE(game->undoButton()->m_visible);

    // P: the board's clock stands until a key wakes the game. A ball is
    // picked first: its sparkles glow on while the game runs, but a paused
    // game spawns none (they would pile up, never fading, frame after frame).
    CellPos picked, unused;
    ASSERT_TRUE(findBoardMove(board, picked, unused));
    const Vec4 pickedAt = board.cellCentre(picked.row, picked.col);
    run.click(pickedAt.x, pickedAt.y);
    run.frames(70);  // the clock counts whole seconds
    ASSERT_NE(board.selectedBall(), nullptr);
    ASSERT_NE(effects(), nullptr);
    ASSERT_FALSE(effects()->particles().empty());
    const double awake = meanBrightness(run.shot("game_before_pause"));
    run.key(SDLK_p);
    ASSERT_TRUE(game->isPaused());
    const int timeAtPause = board.snapshot().statTimeOnLevel;
    run.frames(1);
    const size_t particlesAtPause = effects()->particles().size();
    run.frames(150);
    // The veil dims the whole screen.
    EXPECT_LT(meanBrightness(run.shot("game_paused")), 0.75 * awake);
    EXPECT_EQ(board.snapshot().statTimeOnLevel, timeAtPause);
    EXPECT_EQ(effects()->particles().size(), particlesAtPause);
    run.key(SDLK_SPACE);
    EXPECT_FALSE(game->isPaused());
    run.frames(150);
    EXPECT_GT(board.snapshot().statTimeOnLevel, timeAtPause);

    run.pressCloseButton();
    run.frames(5);
    run.shutDown();
}

}  // namespace
