// The window at sizes of other shapes than the logical screen: the screen is
// scaled into the client area with black bars, clicks land on what they
// point at, and the size the player left is the size of the next start.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/application.h"
#include "app/config.h"
#include "app/platform/platform_window.h"
#include "game/game_screen.h"
#include "game/rules/current_game.h"
#include "game/rules/field.h"
#include "program_run.h"
#include "screens/main_menu_screen.h"

namespace fs = std::filesystem;

namespace {

bool isBlack(const std::uint8_t* p) { return p[0] < 8 && p[1] < 8 && p[2] < 8; }

// Outside the surface's box only black; inside, the screen's own picture
// (no black column or row through its middle).
void expectBars(const ReadFrame& frame, const PixelRect& box, const std::string& what) {
    ASSERT_GT(frame.width, 0) << what;
    const int boxTop = frame.height - (box.y + box.height);
    const int midX = box.x + box.width / 2;
    const int midY = boxTop + box.height / 2;
    if (box.x > 0) {
        EXPECT_TRUE(isBlack(frame.at(box.x / 2, midY))) << what << ": left bar";
        EXPECT_TRUE(isBlack(frame.at(box.x + box.width + box.x / 2, midY))) << what << ": right bar";
    }
    if (box.y > 0) {
        EXPECT_TRUE(isBlack(frame.at(midX, boxTop / 2))) << what << ": top bar";
        EXPECT_TRUE(isBlack(frame.at(midX, boxTop + box.height + box.y / 2))) << what << ": bottom bar";
    }
    int lit = 0;
    for (int x = box.x + 2; x < box.x + box.width - 2; x += 8) lit += isBlack(frame.at(x, midY)) ? 0 : 1;
    EXPECT_GT(lit, box.width / 16) << what << ": the screen itself is not drawn across its box";
}

void resizeTo(ProgramRun& run, int width, int height) {
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), width, height);
    ASSERT_TRUE(run.runUntil(
        [&] {
            const CPoint size = run.app().window()->clientSize();
            return size.x == width && size.y == height;
        },
        120))
        << "the window never took " << width << "x" << height;
    run.frames(3);
}

// Clicks the first ball that has a free neighbour cell it could move to and
// checks that exactly that ball was picked.
void clickABall(ProgramRun& run, CField& board) {
    for (const CellPos& cell : board.cells()) {
        const CBall* ball = board.ballAt(cell);
        if (!ball || ball->state() != CBall::Idle) continue;
        const Vec4 c = board.cellCentre(cell.row, cell.col);
        run.click(c.x, c.y);
        EXPECT_TRUE(board.isSelected(cell.row, cell.col)) << "the click missed the ball at " << cell.row << "," << cell.col;
        run.click(c.x, c.y);  // puts it back
        EXPECT_FALSE(board.isSelected(cell.row, cell.col));
        return;
    }
    FAIL() << "no ball on the board";
}

TEST(WindowSize, AResizedWindowShowsTheScreenWithBarsAndClicksLandOnWhatTheyPointAt) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
    const std::string folder = ProgramRun::makeFolder("window-size", true, true);
    {
        ProgramRun run(folder);
        ASSERT_TRUE(run.start());
        ASSERT_TRUE(run.app().setWindowed());
        run.frames(5);
        CPlatformWindow& window = *run.app().window();

        // Wider than the logical shape: bars left and right.
        resizeTo(run, 1000, 600);
        EXPECT_EQ(window.surfaceRect().width, 800);
        expectBars(run.shot("window_wider_menu"), window.surfaceRect(), "wider menu");
        CGameScreen* game = run.startGameFromMenu();
        ASSERT_NE(game, nullptr) << "New Game or Start was missed in the wider window";
        ASSERT_TRUE(run.dismissOpeningHint(*game));
        CField& board = *game->game().board();
        ASSERT_TRUE(run.runUntil([&] { return board.state() == CField::Play; }, 400));
        expectBars(run.shot("window_wider_board"), window.surfaceRect(), "wider board");
        clickABall(run, board);

        // Taller: bars above and below; the board follows at once.
        resizeTo(run, 800, 900);
        EXPECT_EQ(window.surfaceRect().height, 600);
        expectBars(run.shot("window_taller_board"), window.surfaceRect(), "taller board");
        clickABall(run, board);
        run.key(SDLK_ESCAPE);
        ASSERT_TRUE(run.runUntil([&] { return run.inputReceiver() == &run.menu(); }, 30));
        run.frames(10);
        expectBars(run.shot("window_taller_menu"), window.surfaceRect(), "taller menu");

        run.pressCloseButton();
        run.frames(5);
        run.shutDown();

        // The settings file keeps the size the player left.
        CConfig& settings = config();
        settings.m_window_width = settings.m_window_height = 0;
        ASSERT_TRUE(settings.load(nullptr, 800, 600));
        EXPECT_EQ(settings.m_window_width, 800);
        EXPECT_EQ(settings.m_window_height, 900);
        EXPECT_FALSE(settings.m_is_full_screen_loaded);
    }
    fs::remove_all(folder);
}

}  // namespace
