// The board played without the mouse: the cursor keys move a marked cell,
// Enter picks and sends a ball as a click would, Escape puts a picked ball
// back; a game controller's D-pad, stick and buttons press the same keys.
// Also the board in large windows of two shapes, with the cursor and its path.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/platform/platform_gamepad.h"
#include "app/platform/platform_window.h"
#include "game/field_controller.h"
#include "game/game_screen.h"
#include "game/rules/current_game.h"
#include "game/rules/field.h"
#include "program_run.h"
#include "screens/main_menu_screen.h"

namespace fs = std::filesystem;

namespace {

// A hexagon of rows of 3, 4, 5, 4 and 3 cells that deals no balls of its own.
void writeSmallHexagonLevel(const std::string& folder) {
    fs::create_directories(fs::path(folder) / "levels");
    std::ofstream out(fs::path(folder) / "levels" / "level001.txt", std::ios::binary);
    out << "5\r\n0\r\n0\r\n0\r\n5\r\n5\r\n" << std::string(25, '0');
}

// Two balls of colour 0 at the middle row's left end and a third in the top
// corner: sent to the middle cell it makes a line of three. A ball of another
// colour stays on the board after the line has gone.
void setUpOneMoveFromALine(ProgramRun& run, CField& board) {
    ASSERT_NE(board.putBall(2, 0, 0), nullptr);
    ASSERT_NE(board.putBall(2, 1, 0), nullptr);
    ASSERT_NE(board.putBall(0, 0, 0), nullptr);
    ASSERT_NE(board.putBall(4, 2, 1), nullptr);
    ASSERT_TRUE(run.runUntil([&] { return board.state() == CField::Play && board.atRest(); }, 400));
}

std::string cellText(CellPos cell) { return std::to_string(cell.row) + "," + std::to_string(cell.col); }

// One key press of a walk and the cell the cursor must stand on after it.
struct CursorStep {
    SDL_Keycode key;
    CellPos expected;
};

void walkCursor(ProgramRun& run, const CBoardView& view, std::initializer_list<CursorStep> steps) {
    for (const CursorStep& step : steps) {
        run.key(step.key);
        EXPECT_EQ(view.cursorCell(), step.expected)
            << SDL_GetKeyName(step.key) << " reached " << cellText(view.cursorCell());
    }
}

void pushPad(ProgramRun& run, const SDL_Event& e) {
    SDL_Event copy = e;
    SDL_PushEvent(&copy);
    run.frame();
}

void padButton(ProgramRun& run, SDL_GameControllerButton button) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = static_cast<Uint8>(button);
    e.cbutton.state = SDL_PRESSED;
    pushPad(run, e);
    e.type = SDL_CONTROLLERBUTTONUP;
    e.cbutton.state = SDL_RELEASED;
    pushPad(run, e);
}

void padStick(ProgramRun& run, SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    pushPad(run, e);
}

void pushKey(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&e);
}

void controlKey(ProgramRun& run, SDL_Keycode key) {
    pushKey(SDL_KEYDOWN, SDLK_LCTRL);
    pushKey(SDL_KEYDOWN, key);
    pushKey(SDL_KEYUP, key);
    pushKey(SDL_KEYUP, SDLK_LCTRL);
    run.frame();
}

class BoardKeys : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
        folder = ProgramRun::makeFolder("board-keys", false, false);
        writeSmallHexagonLevel(folder);
    }
    void TearDown() override {
        if (!folder.empty()) fs::remove_all(folder);
    }
    // Starts a game on the small level and sets up the line.
    CGameScreen* startOnTheSetBoard(ProgramRun& run) {
        EXPECT_TRUE(run.start());
        CGameScreen* game = run.startGameFromMenu();
        if (game == nullptr) return nullptr;
        EXPECT_TRUE(run.dismissOpeningHint(*game));
        setUpOneMoveFromALine(run, *game->game().board());
        // The mouse rests off the board, so the cursor starts in the middle.
        run.move(790, 590);
        return game;
    }
    std::string folder;
};

TEST_F(BoardKeys, ALineIsMadeWithTheArrowKeysAndEnterAlone) {
    ProgramRun run(folder);
    CGameScreen* game = startOnTheSetBoard(run);
    ASSERT_NE(game, nullptr);
    CField& board = *game->game().board();
    CBoardView& view = game->view();
    ASSERT_EQ(board.score(), 0);

    // The first arrow only shows the cursor, in the middle of the board.
    EXPECT_FALSE(view.cursorShown());
    run.key(SDLK_UP);
    ASSERT_TRUE(view.cursorShown());
    EXPECT_EQ(view.cursorCell(), (CellPos{2, 2})) << cellText(view.cursorCell());
    // Up twice (the second leans back right, keeping to the column), then left.
    walkCursor(run, view, {{SDLK_UP, {1, 1}}, {SDLK_UP, {0, 1}}, {SDLK_LEFT, {0, 0}}});
    run.key(SDLK_RETURN);
    ASSERT_TRUE(board.isSelected(0, 0)) << "Enter did not pick the ball under the cursor";

    // Down twice and right: the middle cell, where the path is shown.
    walkCursor(run, view, {{SDLK_DOWN, {1, 0}}, {SDLK_DOWN, {2, 1}}, {SDLK_RIGHT, {2, 2}}});
    run.frames(20);
    ASSERT_NE(game->controller(), nullptr);
    EXPECT_TRUE(game->controller()->ghostShown()) << "no held ball shown at the cursor";
    ASSERT_FALSE(board.lastPath().empty()) << "no path shown to the cursor's cell";
    EXPECT_EQ(board.lastPath().front(), (CellPos{0, 0}));
    EXPECT_EQ(board.lastPath().back(), (CellPos{2, 2}));
    run.shot("board_keys_cursor_path");

    run.key(SDLK_SPACE);
    ASSERT_TRUE(run.runUntil([&] { return board.ballAt(0, 0) == nullptr; }, 200)) << "the ball never left";
    ASSERT_TRUE(run.runUntil([&] { return board.state() == CField::Play && board.atRest(); }, 600));
    EXPECT_GT(board.score(), 0) << "no line was scored";
    for (const CellPos cell : {CellPos{2, 0}, CellPos{2, 1}, CellPos{2, 2}})
        EXPECT_EQ(board.ballAt(cell), nullptr) << "the line's ball at " << cellText(cell) << " stayed";
    EXPECT_NE(board.ballAt(4, 2), nullptr);
    run.shot("board_keys_line_scored");

    // Z steps the cursor, but Ctrl+Z is still the undo: the move comes back
    // and the cursor stays where it was.
    controlKey(run, SDLK_z);
    ASSERT_TRUE(run.runUntil([&] { return board.state() == CField::Play && board.atRest(); }, 200));
    EXPECT_EQ(board.score(), 0);
    EXPECT_NE(board.ballAt(0, 0), nullptr) << "Ctrl+Z did not take the move back";
    EXPECT_EQ(view.cursorCell(), (CellPos{2, 2})) << cellText(view.cursorCell());

    // Escape puts a picked ball back and leaves the board; the next one opens the menu.
    walkCursor(run, view, {{SDLK_DOWN, {3, 1}}, {SDLK_DOWN, {4, 1}}, {SDLK_RIGHT, {4, 2}}});
    run.key(SDLK_KP_ENTER);
    ASSERT_TRUE(board.isSelected(4, 2));
    run.key(SDLK_ESCAPE);
    EXPECT_FALSE(board.isSelected(4, 2));
    run.frames(3);
    EXPECT_EQ(run.gameScreen(), game) << "Escape with a ball picked left the board";

    // The mouse takes over as soon as it moves.
    run.move(400, 300);
    EXPECT_FALSE(view.cursorShown());
    run.key(SDLK_ESCAPE);
    ASSERT_TRUE(run.runUntil([&] { return run.inputReceiver() == &run.menu(); }, 30));

    run.pressCloseButton();
    run.frames(5);
    run.shutDown();
}

TEST_F(BoardKeys, TheSixNeighbourKeysStepAroundACell) {
    ProgramRun run(folder);
    CGameScreen* game = startOnTheSetBoard(run);
    ASSERT_NE(game, nullptr);
    CBoardView& view = game->view();
    run.key(SDLK_KP_5);  // shows the cursor on the middle cell
    ASSERT_TRUE(view.cursorShown());
    walkCursor(run, view, {
        {SDLK_KP_7, {1, 1}}, {SDLK_KP_3, {2, 2}}, {SDLK_KP_9, {1, 2}}, {SDLK_KP_1, {2, 2}},
        {SDLK_KP_4, {2, 1}}, {SDLK_KP_6, {2, 2}}, {SDLK_w, {1, 1}},    {SDLK_x, {2, 2}},
        {SDLK_e, {1, 2}},    {SDLK_z, {2, 2}},    {SDLK_a, {2, 1}},    {SDLK_d, {2, 2}},
        {SDLK_KP_2, {3, 1}}, {SDLK_KP_8, {2, 2}},
    });
    run.pressCloseButton();
    run.frames(5);
    run.shutDown();
}

TEST_F(BoardKeys, AGameControllerMovesTheCursorPicksPutsBackAndOpensTheMenu) {
    ProgramRun run(folder);
    CGameScreen* game = startOnTheSetBoard(run);
    ASSERT_NE(game, nullptr);
    CField& board = *game->game().board();
    CBoardView& view = game->view();

    padButton(run, SDL_CONTROLLER_BUTTON_DPAD_UP);
    ASSERT_TRUE(view.cursorShown()) << "the D-pad did not show the cursor";
    EXPECT_EQ(view.cursorCell(), (CellPos{2, 2}));
    padButton(run, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    EXPECT_EQ(view.cursorCell(), (CellPos{2, 1}));
    // The stick: one step as it leaves the middle, none while it stays over.
    padStick(run, SDL_CONTROLLER_AXIS_LEFTX, -30000);
    EXPECT_EQ(view.cursorCell(), (CellPos{2, 0}));
    padStick(run, SDL_CONTROLLER_AXIS_LEFTX, 0);
    padStick(run, SDL_CONTROLLER_AXIS_LEFTY, 3000);  // inside the dead zone
    EXPECT_EQ(view.cursorCell(), (CellPos{2, 0}));
    padStick(run, SDL_CONTROLLER_AXIS_LEFTY, 0);

    padButton(run, SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(board.isSelected(2, 0)) << "A did not pick the ball";
    padButton(run, SDL_CONTROLLER_BUTTON_B);
    EXPECT_FALSE(board.isSelected(2, 0)) << "B did not put the ball back";
    run.frames(3);
    EXPECT_EQ(run.gameScreen(), game);

    // Held to the right, the stick repeats like a held key: from the row's
    // left end to its right end.
    // The repeat goes by the clock, as a held key's does, and these frames
    // follow each other as fast as they are drawn: wait on the clock, with
    // room for the first delay and the two repeats several times over.
    padStick(run, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    EXPECT_EQ(view.cursorCell(), (CellPos{2, 1}));
    const Uint32 held = SDL_GetTicks();
    while (view.cursorCell() != CellPos{2, 4} &&
           SDL_GetTicks() - held < 4 * (GamepadKeys::kFirstRepeatMs + 2 * GamepadKeys::kRepeatMs))
        run.frame();
    ASSERT_EQ(view.cursorCell(), (CellPos{2, 4}))
        << "a held stick did not repeat; the cursor is at " << cellText(view.cursorCell());
    padStick(run, SDL_CONTROLLER_AXIS_LEFTX, 0);

    padButton(run, SDL_CONTROLLER_BUTTON_START);
    ASSERT_TRUE(run.runUntil([&] { return run.inputReceiver() == &run.menu(); }, 30)) << "Start did not open the menu";

    run.pressCloseButton();
    run.frames(5);
    run.shutDown();
}

// A controller plugged in while the game runs (the library's virtual
// controller stands in for a real one) is opened at once: its D-pad moves
// the cursor through the library's own controller events.
TEST_F(BoardKeys, AControllerPluggedInDuringTheGameWorksAtOnce) {
    ProgramRun run(folder);
    CGameScreen* game = startOnTheSetBoard(run);
    ASSERT_NE(game, nullptr);
    CBoardView& view = game->view();
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    run.frames(3);
    SDL_Joystick* stick = SDL_JoystickOpen(device);  // the test's own handle, to press its buttons
    ASSERT_NE(stick, nullptr) << SDL_GetError();
    auto press = [&](SDL_GameControllerButton button) {
        SDL_JoystickSetVirtualButton(stick, button, SDL_PRESSED);
        run.frames(2);
        SDL_JoystickSetVirtualButton(stick, button, SDL_RELEASED);
        run.frames(2);
    };
    press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    ASSERT_TRUE(view.cursorShown()) << "the plugged-in controller was not heard";
    EXPECT_EQ(view.cursorCell(), (CellPos{2, 2}));
    press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(view.cursorCell(), (CellPos{2, 3}));

    // Pulled out while a direction is held: nothing goes on repeating.
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_PRESSED);
    run.frames(2);
    EXPECT_EQ(view.cursorCell(), (CellPos{2, 2}));
    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(device);
    run.frames(3);
    const Uint32 pulled = SDL_GetTicks();
    while (SDL_GetTicks() - pulled < GamepadKeys::kFirstRepeatMs + 3 * GamepadKeys::kRepeatMs) run.frame();
    EXPECT_EQ(view.cursorCell(), (CellPos{2, 2})) << "a pulled-out controller kept moving the cursor";

    run.pressCloseButton();
    run.frames(5);
    run.shutDown();
}

// The board with the cursor and its path in a large 4:3 window, then in a
// wide one. A window growing under the pointer may report a mouse move,
// which hides the cursor: the keys bring it back after each resize.
TEST_F(BoardKeys, LargeWindowsShowTheBoardAndTheCursorScaledUp) {
    ProgramRun run(folder);
    CGameScreen* game = startOnTheSetBoard(run);
    ASSERT_NE(game, nullptr);
    CField& board = *game->game().board();
    CBoardView& view = game->view();
    ASSERT_TRUE(run.app().setWindowed());
    struct Size {
        int width;
        int height;
        const char* name;
    };
    for (const Size& size :
         {Size{1280, 960, "window_1280x960_board_keys"}, Size{1600, 900, "window_1600x900_board_keys"}}) {
        SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), size.width, size.height);
        ASSERT_TRUE(run.runUntil(
            [&] {
                const CPoint client = run.app().window()->clientSize();
                return client.x == size.width && client.y == size.height;
            },
            120))
            << "the window never took " << size.width << "x" << size.height;
        run.frames(20);
        if (!board.isSelected(0, 0)) {
            // The cursor shows in the middle; up, up, left is the corner ball.
            for (SDL_Keycode key : {SDLK_UP, SDLK_UP, SDLK_UP, SDLK_LEFT, SDLK_RETURN}) run.key(key);
            ASSERT_TRUE(board.isSelected(0, 0));
            for (SDL_Keycode key : {SDLK_DOWN, SDLK_DOWN, SDLK_RIGHT}) run.key(key);
        } else if (!view.cursorShown()) {
            // Shown again, the cursor starts on the picked ball.
            for (SDL_Keycode key : {SDLK_UP, SDLK_DOWN, SDLK_DOWN, SDLK_RIGHT}) run.key(key);
        }
        ASSERT_EQ(view.cursorCell(), (CellPos{2, 2})) << cellText(view.cursorCell());
        run.frames(10);
        const ReadFrame frame = run.shot(size.name);
        EXPECT_EQ(frame.width, size.width);
        EXPECT_EQ(frame.height, size.height);
        // The cursor's yellow outline left of the middle cell's centre, scaled.
        const PixelRect box = run.app().window()->surfaceRect();
        const double scale = box.width / 800.0;
        const Vec4 centre = board.cellCentre(2, 2);
        const int boxTop = frame.height - (box.y + box.height);
        bool yellowSeen = false;
        for (int dx = 15; dx <= 24 && !yellowSeen; ++dx) {
            const int x = box.x + static_cast<int>((centre.x - static_cast<float>(dx)) * scale);
            const int y = boxTop + static_cast<int>(centre.y * scale);
            const std::uint8_t* p = frame.at(x, y);
            yellowSeen = p[0] > 200 && p[1] > 170 && p[2] < 120;
        }
        EXPECT_TRUE(yellowSeen) << size.name << ": no cursor outline beside the middle cell";
    }
    run.pressCloseButton();
    run.frames(5);
    run.shutDown();
}

}  // namespace
