// Every menu screen and dialog in a real window over the game's own data:
// the main menu with its return rules, the score table, options, help, the
// level choice with its lock, the continue and name dialogs. Each test drives
// the screens with window events and writes what it saw to the test output
// folder under "screens/".
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/config.h"
#include "app/core/log.h"
#include "app/platform/platform_system.h"
#include "build_settings.h"
#include "files/paths.h"
#include "files/property_file.h"
#include "files/resource_pack.h"
#include "game/game_resources.h"
#include "graphics/canvas.h"
#include "png_writer.h"
#include "screens/continue_dialog.h"
#include "screens/enter_name_dialog.h"
#include "screens/help_window.h"
#include "screens/level_select_window.h"
#include "screens/main_menu_screen.h"
#include "screens/options_window.h"
#include "screens/score_table_window.h"
#include "ui/cursor.h"
#include "ui/focus_ring.h"
#include "ui/interface_resources.h"

namespace {

namespace fs = std::filesystem;

// A stand-in for the game screen: a level and a score, a flag for game over,
// and Escape leaves it like the game's own menu button.
class FakeGame : public CKeptGame {
public:
    FakeGame(int level, int score) : level(level), score(score) {}
    int boardLevel() const override { return level; }
    int boardScore() const override { return score; }
    bool isGameOver() const override { return over; }
    bool showScoreTable() const override { return entered; }
    void saveGame(CPropertyFile& file) override {
        file.setInt("game.m_level", level);
        file.setInt("field.score", score);
    }
    // Answers false before touching either field when the level is absent, which is how a saved
    // file holding only the header tells the menu that there is no game to keep. The keys must
    // match those written by saveGame.
    bool loadGame(const CPropertyFile& file) override {
        if (!file.has("game.m_level")) return false;
        level = file.getInt("game.m_level", 1);
        score = file.getInt("field.score", 0);
        return true;
    }
    // 27 is the virtual key code of Escape. The close may be carried out only in a later step,
    // which is why key() runs two frames after its events.
    void onKeyDown(int virtualKey) override {
        if (virtualKey == 27) CApplication::get()->closeTop(false);
    }
    void activate() override {
        CScreen::activate();
        CApplication::get()->setup2DState();
    }
    // The cursor comes last, after the clear, or the clear would wipe it out.
    void draw() override {
        glClearColor(0.1f, 0.3f, 0.1f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        drawCursor();
    }

    // These are open to the tests, which change them while the game is kept. The menu then has to
    // ask the game for its present values: the continue dialog must show level 7 and score 1234,
    // not the level and score the game was made with.
    int level;
    int score;
    // Both flags are set before Escape leaves the game. The first makes the menu drop the game,
    // the second makes it open the score table as well.
    bool over = false;
    bool entered = false;
};

class MenuScreensWindowTest : public ::testing::Test {
protected:
    // The display check comes before anything is created, so a skipped test leaves app null and
    // TearDown has nothing to undo. The folder, the root path and the settings have to be in place
    // before the window opens, because what is created afterwards reads them.
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
        // The last argument 0 keeps a driver that the environment already names.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        m_name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        m_output = fs::path(VELMORA_TEST_OUTPUT_DIR) / "screens";
        m_root = m_output / ("data_" + m_name);
        // Clears what an earlier run of the same test left. Links are removed as links, so the
        // build's data behind them is untouched.
        fs::remove_all(m_root);
        fs::create_directories(m_root / "data");
        linkGameData();
        Paths::setRootDirectory(m_root.string());
        ASSERT_TRUE(openLog((m_output / (m_name + ".log")).string().c_str()));
        // The settings are reached through a global function and tests change them, so each test
        // starts by putting back the values it relies on.
        resetSettings();
        openWindow();
    }

    void TearDown() override {
        if (app == nullptr) return;
        closeWindow();
        Paths::setRootDirectory("");
        closeLog();
    }

    // Also called in the middle of a test, after closeWindow(), to play a restart of the program.
    // The raw pointer is set from the new owner at once, as the other helpers go through it.
    void openWindow() {
        app = &ownedApp.emplace("main").object();
        ASSERT_TRUE(app->createWindow("Velmora", 100, 80, 800, 600));
        ASSERT_TRUE(app->initGraphics());
        app->setActive(true);
    }

    // The menu is the bottom screen for the application's whole life, so
    // the application goes with it, as at the end of a run.
    void closeWindow() {
        // The menu, its pictures and the cursor go first, while the window and its graphics
        // context still exist. Clearing app at the end marks the window as closed for TearDown.
        destroyMenu();
        app->shutdownWindow();
        ownedApp.reset();
        app = nullptr;
    }

    // The data folders of the build, shared read-only through links; the
    // files the game writes land in this test's own "data/".
    void linkGameData() {
        const fs::path data = VELMORA_DATA_DIR;
        // The link target is made absolute because a relative one would be resolved from the
        // folder that holds the link, not from the working directory. A folder that the build
        // lacks is left out.
        for (const char* folder : {"mui", "dat", "levels", "music", "wav"}) {
            if (fs::exists(data / folder)) fs::create_directory_symlink(fs::absolute(data / folder), m_root / folder);
        }
        // Tested on the source folder: only when no link named "levels" was made can a real folder
        // of that name be created in the test's own root.
        if (!fs::exists(data / "levels")) writeSmallLevels();
    }

    // Without the game's levels the choice still needs boards to preview.
    void writeSmallLevels() {
        fs::create_directories(m_root / "levels");
        for (int level = 1; level <= 100; ++level) {
            // %03d pads the number to three digits, giving level001.txt up to level100.txt. Binary
            // mode keeps the written line ends exactly as they stand here.
            char name[32];
            std::snprintf(name, sizeof name, "levels/level%03d.txt", level);
            std::ofstream(m_root / name, std::ios::binary)
                << "3\r\n20\r\n6\r\n10\r\n7\r\n13\r\n"
                   "......1111......11111......111111......1111111......111111......11111......1111";
        }
    }

    // Level 3 is the setting behind the lock tests: level 3 may be started and level 4 may not.
    // The other values are the starting states that the options test expects to find in the boxes,
    // and the volume is above 0 so that dragging it to 0 is a visible change.
    static void resetSettings() {
        CConfig& settings = config();
        settings.m_level = 3;
        settings.m_sound = true;
        settings.m_hints = false;
        settings.m_show_dragons = true;
        settings.m_music_volume = 40;
    }

    // As at start-up: the game's art first (the level choice's preview draws
    // with it), then the menu, then the cursor made from the menu's pictures.
    void createMenu() {
        gameResources.emplace(&pack.object());
        gameResources->object().load(nullptr);
        // The game's font is shared with the interface, as the program does.
        menu = std::make_unique<CMainMenuScreen>(
            [this](int level, CScoreTable&) {
                // The menu calls this whenever it needs a game and takes over the object. Noting
                // the level lets a test tell that no game was made, or with which level, even
                // after the game itself is gone.
                auto game = std::make_unique<FakeGame>(level, 0);
                madeLevels.push_back(level);
                return game;
            },
            &gameResources->object());
        cursor.emplace();
        Platform::showSystemCursor(false);
        app->pushScreen(menu.get());
        frames(3);
        // Parks the pointer in the bottom right corner, at row 590, so that it stays out of the
        // rows that the backdrop test compares.
        mouseMove(790, 590);
    }

    // Does nothing without a menu, so a second call is harmless. What createMenu() built is
    // released in the opposite order: the cursor made from the menu's pictures, then the menu,
    // then the game's art, whose font the menu shares.
    void destroyMenu() {
        if (!menu) return;
        // Closes whatever lies above the menu until only the bottom screen is left. A close can be
        // deferred, so each round runs a step before the counts are read again; without it they
        // might not fall.
        while (app->dialogCount() > 0 || app->screenCount() > 1) {
            app->closeTop(true);
            app->step(16.0f);
        }
        cursor.reset();
        Platform::showSystemCursor(true);
        menu.reset();
        gameResources.reset();
    }

    // --- frames and events -----------------------------------------------------
    void frames(int count) {
        // One turn of the main loop: events first, so that the step and the picture already
        // reflect them. The step gets a fixed 16 instead of measured time, which lets tests count
        // in frames, as with the 14 frames waited for a dialog to fade in.
        for (int i = 0; i < count; ++i) {
            app->processEvents();
            app->step(16.0f);
            app->presentFrame();
        }
    }
    // SDL_PushEvent answers 1 only when the event was queued; 0 means a filter dropped it and a
    // negative value is an error. SDL copies the event, so the local one may go right away.
    void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1); }
    // Asked for anew each time through the current graphics context, so it stays right after a
    // test has closed the window and opened another.
    Uint32 windowId() const { return SDL_GetWindowID(SDL_GL_GetCurrentWindow()); }
    // Logical points to window pixels: in full screen the 800 by 600 surface
    // is scaled into the middle of a larger window.
    static SDL_Point toWindow(int x, int y) {
        // In a window of 1920 by 1080 the scale is min(2.4, 1.8) = 1.8 and the side margin (1920 -
        // 1440) / 2 = 240. The point 400, 300 becomes 240 + 400.5 * 1.8 = 960 and 300.5 * 1.8 =
        // 540 after truncation. The added half aims at the middle of the logical point, so
        // rounding on the way back does not slip to its neighbour. At 800 by 600 the point is
        // unchanged.
        int width = 800, height = 600;
        SDL_GetWindowSize(SDL_GL_GetCurrentWindow(), &width, &height);
        const float scale = std::min(width / 800.0f, height / 600.0f);
        return {static_cast<int>((width - 800 * scale) * 0.5f + (x + 0.5f) * scale),
                static_cast<int>((height - 600 * scale) * 0.5f + (y + 0.5f) * scale)};
    }
    void mouseMove(int x, int y) {
        const SDL_Point p = toWindow(x, y);
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = windowId();
        e.motion.x = p.x;
        e.motion.y = p.y;
        push(e);
        // Handles the move at once, so a press that follows finds the pointer already in its new
        // place.
        frames(1);
    }
    void mouseButton(int x, int y, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = windowId();
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        const SDL_Point p = toWindow(x, y);
        e.button.x = p.x;
        e.button.y = p.y;
        push(e);
        frames(1);
    }
    // Moves onto the widget's middle and clicks there; two frames let a
    // deferred close and a deferred push happen.
    template <typename Widget>
    void click(const Widget& widget, int offsetX = 0, int offsetY = 0) {
        // The place is worked out before any event is sent and the widget is not read again. That
        // matters for close buttons, whose window, and the button with it, may be destroyed during
        // the frames at the end.
        const int x = static_cast<int>(widget.m_x + widget.m_width * 0.5f) + offsetX;
        const int y = static_cast<int>(widget.m_y + widget.m_height * 0.5f) + offsetY;
        mouseMove(x, y);
        mouseButton(x, y, true);
        mouseButton(x, y, false);
        frames(2);
    }
    // A dialog's widgets sit at the dialog's position.
    template <typename Widget>
    void clickIn(const CDialog& dialog, const Widget& widget) {
        click(widget, static_cast<int>(dialog.m_x), static_cast<int>(dialog.m_y));
    }
    void key(SDL_Keycode sym) {
        // Press and release are queued together and handled in the same turn of the loop. Only key
        // events are sent, no text input, so a letter or a space sent this way types nothing;
        // typeText() is for that.
        for (bool down : {true, false}) {
            SDL_Event e{};
            e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.windowID = windowId();
            e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
            e.key.keysym.sym = sym;
            push(e);
        }
        frames(2);
    }
    void typeText(const char* text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = windowId();
        // Cuts the text to the fixed buffer of the event and always ends it with a zero. The whole
        // text arrives as a single event, so a name box has to apply its length limit inside it.
        SDL_strlcpy(e.text.text, text, sizeof(e.text.text));
        push(e);
        frames(1);
    }

    // --- pictures --------------------------------------------------------------
    std::vector<std::uint8_t> frame() {
        // Draws without a step, so taking a picture does not advance animations by a frame. The
        // pixels are read from the back buffer before the swap, because its contents are undefined
        // afterwards.
        app->window()->beginFrame();
        app->draw();
        glFinish();
        std::vector<std::uint8_t> bottomUp(800 * 600 * 3);
        glReadBuffer(GL_BACK);
        // Rows are packed without padding, which the index arithmetic with 800 * 3 bytes per row
        // relies on.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 800, 600, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
        app->window()->swapBuffers();
        std::vector<std::uint8_t> topDown(bottomUp.size());
        // OpenGL delivers the bottom row first while PNG files and the checks count from the top,
        // so row 0 is taken from source row 599.
        for (int row = 0; row < 600; ++row)
            std::copy_n(bottomUp.begin() + (599 - row) * 800 * 3, 800 * 3, topDown.begin() + row * 800 * 3);
        return topDown;
    }
    void screenshot(const std::string& name) {
        EXPECT_TRUE(writePng((m_output / (name + ".png")).string(), 800, 600, frame()));
    }
    // How many distinct colours a rectangle of the frame holds: a drawn
    // picture has many, an empty or single-colour area one or two.
    static int colourCount(const std::vector<std::uint8_t>& picture, int left, int top, int right, int bottom) {
        // Looks at every second pixel of every second row; right and bottom lie outside the
        // rectangle. Counting stops at the 65th colour, so 65 means "more than 64" and the linear
        // search stays short. The picture must be 800 points wide, but may hold fewer rows than
        // 600 if bottom stays within them.
        std::vector<std::uint32_t> seen;
        for (int y = top; y < bottom; y += 2) {
            for (int x = left; x < right; x += 2) {
                const size_t i = (static_cast<size_t>(y) * 800 + x) * 3;
                const std::uint32_t c = (picture[i] << 16) | (picture[i + 1] << 8) | picture[i + 2];
                if (std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c);
                if (seen.size() > 64) return 65;
            }
        }
        return static_cast<int>(seen.size());
    }

    CScreen* top() const { return app->topScreen(); }
    // The cast holds because the factory given to the menu in createMenu() makes nothing but
    // FakeGame. Without a kept game the result is null.
    FakeGame* kept() const { return static_cast<FakeGame*>(menu->keptGame()); }

    std::string m_name;
    fs::path m_output;
    fs::path m_root;
    // Owned as the program owns them: each after what it needs.
    CMainPack pack;
    std::optional<CProgramApplication> ownedApp;
    // Points into ownedApp and owns nothing; null whenever no window is open.
    CApplication* app = nullptr;
    std::optional<CProgramGameResources> gameResources;
    std::unique_ptr<CMainMenuScreen> menu;
    std::optional<CProgramCursor> cursor;
    // Not cleared by closeWindow(), so after a restart within one test the newest entry is the
    // last one.
    std::vector<int> madeLevels;
};

}  // namespace

TEST_F(MenuScreensWindowTest, MainMenuShowsItsPictureButtonsAndDragons) {
    createMenu();
    EXPECT_EQ(top(), menu.get());
    EXPECT_GT(menu->m_game_btn->m_width, 0.0f) << "the play button's picture was loaded";
    // The same pixels are counted and written out, so the saved picture is the one that was
    // judged.
    const auto picture = frame();
    EXPECT_GT(colourCount(picture, 0, 0, 800, 600), 16) << "the menu picture is drawn";
    writePng((m_output / "main_menu.png").string(), 800, 600, picture);
}

TEST_F(MenuScreensWindowTest, FirstPlayOpensTheLevelChoiceWhichKeepsItsLevelAndLock) {
    createMenu();
    click(*menu->m_game_btn);
    CLevelSelectWindow* window = menu->levelSelectWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(top(), window) << "no kept game: no continue dialog";
    EXPECT_EQ(window->chosenLevel(), 1);
    EXPECT_EQ(window->previewLevel(), 1);
    screenshot("level_choice_level_1");

    click(*window->m_prev_btn);
    EXPECT_EQ(window->chosenLevel(), 1) << "previous at level 1 changes nothing";
    // Three steps from level 1 end at 4, the first level beyond the m_level of 3 in the settings.
    for (int i = 0; i < 3; ++i) click(*window->m_next_btn);
    EXPECT_EQ(window->chosenLevel(), 4);
    EXPECT_EQ(window->previewLevel(), 4) << "the preview follows the slider";
    EXPECT_FALSE(CLevelSelectWindow::isUnlocked(4));
    screenshot("level_choice_level_4_locked");
    click(*window->m_ok_btn);
    EXPECT_EQ(top(), window) << "a locked level does not start";
    key(SDLK_ESCAPE);
    EXPECT_EQ(top(), menu.get());
    // The refused start must not linger: if the window remembered OK as its answer, closing it
    // with Escape would start level 4.
    EXPECT_TRUE(madeLevels.empty()) << "Escape after a refused start starts nothing";
    EXPECT_EQ(menu->keptGame(), nullptr);

    click(*menu->m_game_btn);
    EXPECT_EQ(menu->levelSelectWindow(), window) << "the window is kept between visits";
    EXPECT_EQ(window->chosenLevel(), 4) << "and shows the level chosen last time";
    // The slider counts from 0, so 99 stands for level 100 and the 2 further down for level 3.
    // Setting it directly saves some hundred clicks.
    window->m_level_track_bar->m_value = 99.0f;
    click(*window->m_next_btn);
    EXPECT_EQ(window->chosenLevel(), 100) << "next at level 100 changes nothing";
    window->m_level_track_bar->m_value = 2.0f;
    click(*window->m_ok_btn);
    frames(2);
    // A single entry proves two things: the refused attempt made no game, and the slider value 2
    // reached the factory as level 3.
    ASSERT_EQ(madeLevels, std::vector<int>{3});
    ASSERT_NE(menu->keptGame(), nullptr);
    EXPECT_EQ(top(), menu->keptGame()) << "a start on an unlocked level shows the new game";
}

TEST_F(MenuScreensWindowTest, ContinueDialogOffersTheKeptGameAndCancelKeepsIt) {
    createMenu();
    frames(1);
    CInterfaceResources* pictures = interfaceResources();
    ASSERT_NE(pictures, nullptr);
    // Compares the texture objects, not their contents: the button has to change to another
    // picture once a game is kept.
    EXPECT_EQ(menu->m_game_btn->m_texture, pictures->texture(CMainMenuScreen::kNewGameLabel));
    click(*menu->m_game_btn);
    click(*menu->levelSelectWindow()->m_ok_btn);
    frames(2);
    ASSERT_NE(kept(), nullptr);
    FakeGame* game = kept();
    // Changed after the game was made at level 1 with score 0, so the dialog can only show these
    // numbers if it asks the game when it opens.
    game->level = 7;
    game->score = 1234;
    key(SDLK_ESCAPE);
    ASSERT_EQ(top(), menu.get()) << "leaving the game returns to the menu";
    EXPECT_EQ(kept(), game) << "and the game is kept";
    frames(1);
    EXPECT_EQ(menu->m_game_btn->m_texture, pictures->texture(CMainMenuScreen::kContinueLabel))
        << "the menu shows that a game is waiting";
    screenshot("main_menu_with_kept_game");

    click(*menu->m_game_btn);
    CContinueDialog* dialog = menu->continueDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(app->inputReceiver(), dialog);
    EXPECT_EQ(dialog->m_level, 7);
    EXPECT_EQ(dialog->m_score, 1234);
    frames(14);
    EXPECT_GE(dialog->alpha(), 1.0f) << "faded in after about 13 frames";
    screenshot("continue_dialog");

    // No focus key came before, so Enter cancels instead of pressing a button. After Tab it
    // presses the focused one, as the test of the focus keys shows.
    key(SDLK_RETURN);
    EXPECT_EQ(menu->continueDialog(), nullptr) << "Enter cancels and the dialog goes";
    EXPECT_EQ(kept(), game);
    click(*menu->m_game_btn);
    key(SDLK_ESCAPE);
    EXPECT_EQ(menu->continueDialog(), nullptr) << "Escape cancels too";

    click(*menu->m_game_btn);
    clickIn(*menu->continueDialog(), *menu->continueDialog()->m_continuesaved_btn);
    EXPECT_EQ(top(), game) << "continue brings back the same game";
    key(SDLK_ESCAPE);
    click(*menu->m_game_btn);
    clickIn(*menu->continueDialog(), *menu->continueDialog()->m_startnew_btn);
    EXPECT_EQ(top(), menu->levelSelectWindow()) << "a new game starts at the level choice";
}

TEST_F(MenuScreensWindowTest, FinishedGameOpensTheScoreTableOnlyWhenItsScoreEntered) {
    createMenu();
    // The second round also relies on the first: the table must be closed and the game gone, or
    // the play button would not lead to the level choice again.
    for (bool entered : {true, false}) {
        click(*menu->m_game_btn);
        click(*menu->levelSelectWindow()->m_ok_btn);
        frames(2);
        ASSERT_NE(kept(), nullptr);
        kept()->over = true;
        kept()->entered = entered;
        if (entered) menu->scoreTable().insert(0, 4321, "Winner");
        key(SDLK_ESCAPE);
        frames(2);
        EXPECT_EQ(menu->keptGame(), nullptr) << "a finished game is not kept";
        if (entered) {
            ASSERT_NE(menu->scoreTableWindow(), nullptr);
            EXPECT_EQ(top(), menu->scoreTableWindow());
            screenshot("score_table");
            key(SDLK_ESCAPE);
            EXPECT_EQ(menu->scoreTableWindow(), nullptr) << "Escape closes the table, which the menu destroys";
        } else {
            EXPECT_EQ(top(), menu.get());
            click(*menu->m_game_btn);
            // Had the finished game been kept, the continue dialog would have come up here
            // instead.
            EXPECT_EQ(top(), menu->levelSelectWindow()) << "play goes straight to the level choice";
            key(SDLK_ESCAPE);
        }
    }
}

TEST_F(MenuScreensWindowTest, ScoreTableButtonShowsTheTable) {
    createMenu();
    menu->scoreTable().insert(0, 9000, "Anna Maria");
    menu->scoreTable().insert(0, 500, "Bob");
    click(*menu->m_top_btn);
    ASSERT_NE(menu->scoreTableWindow(), nullptr);
    EXPECT_EQ(top(), menu->scoreTableWindow());
    // Closes with the window's own button, where the test of finished games uses Escape; either
    // way the menu must destroy the window.
    click(menu->scoreTableWindow()->closeButton());
    EXPECT_EQ(top(), menu.get());
    EXPECT_EQ(menu->scoreTableWindow(), nullptr);
}

TEST_F(MenuScreensWindowTest, OptionsChangeTheSettingsAtOnceAndFollowTheFullScreenBox) {
    createMenu();
    click(*menu->m_options_btn);
    COptionsWindow* options = menu->optionsWindow();
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(options->m_sound_cb->isChecked());
    EXPECT_FALSE(options->m_hints_cb->isChecked());
    EXPECT_TRUE(options->m_dragons_cb->isChecked());
    EXPECT_FALSE(options->m_fs_cb->isChecked());
    screenshot("options");

    click(*options->m_dragons_cb);
    EXPECT_FALSE(config().m_show_dragons);
    click(*options->m_hints_cb);
    EXPECT_TRUE(config().m_hints);
    click(*options->m_sound_cb);
    EXPECT_FALSE(config().m_sound);

    // The knob dragged to the left end: the volume follows before the release.
    CTrackBar& knob = *options->m_volume;
    // The middle of the knob, which moves with the value, and not of the whole bar: the drag has
    // to begin on the knob.
    const int kx = static_cast<int>(knob.knobX() + knob.m_knobWidth * 0.5f);
    const int ky = static_cast<int>(knob.m_y + knob.m_knobHeight * 0.5f);
    mouseMove(kx, ky);
    mouseButton(kx, ky, true);
    // 40 points beyond the left end of the bar, so the value has to be held at 0 instead of going
    // negative.
    mouseMove(static_cast<int>(knob.m_x) - 40, ky);
    EXPECT_EQ(config().m_music_volume, 0) << "the music follows the knob while it is dragged";
    mouseButton(static_cast<int>(knob.m_x) - 40, ky, false);
    EXPECT_EQ(config().m_music_volume, 0);

    click(*options->m_fs_cb);
    frames(3);
    EXPECT_TRUE(app->isFullScreen());
    EXPECT_FALSE(options->m_draggable);
    // The window may now be larger than 800 by 600. The click still lands on the box because
    // toWindow() reads the present window size for each event.
    click(*options->m_fs_cb);
    frames(3);
    EXPECT_FALSE(app->isFullScreen()) << "unchecking returns to a window";
    EXPECT_TRUE(options->m_draggable);

    key(SDLK_ESCAPE);
    EXPECT_EQ(top(), menu.get());
    EXPECT_EQ(menu->optionsWindow(), nullptr);
}

// The interface draws with the game's font instead of reading and uploading
// the same picture a second time.
TEST_F(MenuScreensWindowTest, TheInterfaceSharesTheGamesFont) {
    createMenu();
    CInterfaceResources* pictures = interfaceResources();
    ASSERT_NE(pictures, nullptr);
    const CFont& gameFont = gameResources->object();
    ASSERT_NE(gameFont.texture(), nullptr);
    // The same texture object on both sides, not merely an equal picture. The equal text width
    // below shows that the letter measures agree as well.
    EXPECT_EQ(pictures->font()->texture(), gameFont.texture());
    EXPECT_EQ(pictures->fontTexture(), gameFont.texture());
    EXPECT_EQ(pictures->font()->textWidth("Top Seven", 20.0f), gameFont.textWidth("Top Seven", 20.0f));
    // Counts by file name over the list of textures, which would also reveal a second copy that
    // neither font points to any more.
    int fontPictures = 0;
    for (const CTexture* texture : CTexture::textureList())
        if (texture->name() == CInterfaceResources::kFontFile) ++fontPictures;
    EXPECT_EQ(fontPictures, 1);
}

// A window's background is let go when the window closes and read again when
// it opens; the menu's own stays.
TEST_F(MenuScreensWindowTest, AClosedWindowLetsItsBackgroundGoUntilItOpensAgain) {
    createMenu();
    CInterfaceResources* pictures = interfaceResources();
    ASSERT_NE(pictures, nullptr);
    struct Case {
        const char* window;
        CButton* button;
        const char* background;
    };
    const Case cases[] = {
        {"options", menu->m_options_btn.get(), "m_options_window_back"},
        {"help", menu->m_help_btn.get(), "m_help_window_back"},
        {"top seven", menu->m_top_btn.get(), "m_top_window_back"},
    };
    for (const Case& c : cases) {
        // Fetched once and used across both visits: closing a window gives up the uploaded
        // picture, while the texture object remains and can be filled again.
        CTexture* background = pictures->texture(c.background);
        ASSERT_NE(background, nullptr) << c.window;
        // The first visit shows that the picture is let go, the second that it can be read again
        // afterwards.
        for (int visit = 1; visit <= 2; ++visit) {
            click(*c.button);
            ASSERT_NE(top(), menu.get()) << c.window << " visit " << visit;
            frames(2);
            EXPECT_TRUE(background->isUploaded()) << c.window << " visit " << visit << ": shown";
            key(SDLK_ESCAPE);
            ASSERT_EQ(top(), menu.get()) << c.window << " visit " << visit;
            frames(1);
            EXPECT_FALSE(background->isUploaded()) << c.window << " visit " << visit << ": closed";
            EXPECT_EQ(background->glName(), 0u) << c.window << " visit " << visit;
        }
    }
    EXPECT_TRUE(pictures->texture("m_main_window_back")->isUploaded()) << "the menu's background stays";
}

// The menu's backdrop texture is needed only to draw the canvas's kept layer:
// it goes while the layer stands and is read again when something else took
// the layer, as a game's board does. The menu looks the same throughout.
TEST_F(MenuScreensWindowTest, TheMenuLetsItsBackdropGoWhileTheCanvasKeepsItsPicture) {
    // Without the dragons the menu holds still, so frames taken at different times can be compared
    // byte for byte.
    config().m_show_dragons = false;
    createMenu();
    CTexture* backdrop = interfaceResources()->texture("m_main_window_back");
    ASSERT_NE(backdrop, nullptr);
    EXPECT_TRUE(backdrop->isUploaded()) << "just drawn";
    // The rows above the parked cursor, which may move on its own.
    const auto menuRows = [this] {
        auto picture = frame();
        // Keeps the first 500 rows, which are the upper ones because frame() returns the top row
        // first. The pointer is parked at row 590, below the cut.
        picture.resize(static_cast<size_t>(800) * 500 * 3);
        return picture;
    };
    const auto shown = menuRows();
    EXPECT_GT(colourCount(shown, 0, 0, 800, 500), 16);

    // Waits the full number of frames from here on. Those already drawn only make the wait longer
    // than needed.
    frames(CMainMenuScreen::kFramesBeforeBackdropGoes);
    EXPECT_FALSE(backdrop->isUploaded()) << "the kept layer stood long enough";
    EXPECT_EQ(backdrop->glName(), 0u);
    EXPECT_TRUE(menuRows() == shown) << "shown from the kept layer";

    CCanvas& c = canvas();
    // Takes the layer under a key of its own and paints it black, as another screen would paint
    // its own picture. If the menu went on trusting the layer, the last comparison would find
    // black instead of the menu. endLayer() is called whatever beginLayer() answers.
    if (c.beginLayer({-1.0f})) c.clear(0.0f, 0.0f, 0.0f, 1.0f);
    c.endLayer();
    frames(1);
    EXPECT_TRUE(backdrop->isUploaded()) << "read again to draw the layer afresh";
    EXPECT_TRUE(menuRows() == shown) << "drawn again alike";
}

TEST_F(MenuScreensWindowTest, HelpPagesForwardAndBackWithinTheBook) {
    createMenu();
    click(*menu->m_help_btn);
    CHelpWindow* help = menu->helpWindow();
    ASSERT_NE(help, nullptr);
    ASSERT_GE(help->pageCount(), 2) << "the game's help book has several pages";
    EXPECT_EQ(help->currentPage(), 1);
    // The buttons are checked after a frame has run, here and on the last page.
    frames(1);
    EXPECT_FALSE(help->m_prev_btn->m_visible);
    EXPECT_TRUE(help->m_next_btn->m_visible);
    screenshot("help_page_1");
    click(*help->m_next_btn);
    EXPECT_EQ(help->currentPage(), 2);
    screenshot("help_page_2");
    // Commands go straight to the window because the button is hidden on the last page. Two more
    // than the page count is enough to run past the end: with 5 pages, starting at 2, three
    // commands reach page 5 and the other four must change nothing.
    for (int i = 0; i < help->pageCount() + 2; ++i) help->onCommand(help->m_next_btn.get());
    EXPECT_EQ(help->currentPage(), help->pageCount()) << "next on the last page stays there";
    frames(1);
    EXPECT_FALSE(help->m_next_btn->m_visible);
    screenshot("help_last_page");
    for (int i = 0; i < help->pageCount() + 2; ++i) help->onCommand(help->m_prev_btn.get());
    EXPECT_EQ(help->currentPage(), 1);
    key(SDLK_ESCAPE);
    EXPECT_EQ(menu->helpWindow(), nullptr);
}

TEST_F(MenuScreensWindowTest, NameDialogTakesFifteenCharactersAndClosesOnOk) {
    createMenu();
    // The dialog belongs to this function and the application is given only its address, so it has
    // to be off the dialog stack before the function returns. The click on OK sees to that.
    CEnterNameDialog dialog;
    // 144 centres the dialog across the screen: (800 - 512) / 2.
    dialog.m_x = 144.0f;
    dialog.m_y = 94.0f;
    dialog.m_width = 512;
    dialog.m_height = 256;
    app->pushDialog(&dialog);
    EXPECT_TRUE(dialog.m_name_box->isFocused());
    typeText("Sixteen letters!");
    EXPECT_EQ(dialog.name(), "Sixteen letters") << "the sixteenth character is refused";
    frames(40);
    // The small tolerance allows for an alpha that is summed up from fractions and may end just
    // below 1.
    EXPECT_GE(dialog.alpha(), 1.0f - 1e-4f);
    screenshot("enter_name_dialog");
    clickIn(dialog, *dialog.m_ok_btn);
    EXPECT_EQ(app->dialogCount(), 0u);
    EXPECT_EQ(dialog.m_result, CDialog::kResultConfirm);
}

// The dialogs without the mouse: the focus keys pick a button of the continue
// dialog and Enter or Space presses it; in the name entry the box keeps its
// caret keys and Space never presses OK.
TEST_F(MenuScreensWindowTest, DialogsAreAnsweredWithTheFocusKeys) {
    // This flag is static and outlives a test, so it is cleared at the start, and at the end for
    // whatever test runs next.
    CFocusRing::setKeyboardInUse(false);
    createMenu();
    click(*menu->m_game_btn);
    click(*menu->levelSelectWindow()->m_ok_btn);
    frames(2);
    FakeGame* game = kept();
    ASSERT_NE(game, nullptr);
    key(SDLK_ESCAPE);
    ASSERT_EQ(top(), menu.get());

    const struct {
        std::vector<SDL_Keycode> keys;
        int choice;
    } cases[] = {
        {{SDLK_TAB, SDLK_RETURN}, CContinueDialog::kContinue},              // the first key shows Continue
        {{SDLK_DOWN, SDLK_DOWN, SDLK_SPACE}, CContinueDialog::kNewGame},   // Down, then down to New game
        {{SDLK_TAB, SDLK_UP, SDLK_RETURN}, CContinueDialog::kCancel},      // up from the first wraps to Cancel
    };
    for (const auto& c : cases) {
        // Back to the state of a player using the mouse, so the first focus key of each case only
        // shows the focus on Continue and the next one moves it. In the second case the first Down
        // shows Continue, the second goes to New game and Space presses it.
        CFocusRing::setKeyboardInUse(false);
        click(*menu->m_game_btn);
        CContinueDialog* dialog = menu->continueDialog();
        ASSERT_NE(dialog, nullptr);
        for (SDL_Keycode k : c.keys) key(k);
        frames(2);
        // A cancelled dialog is destroyed by the menu; the others stay to be read.
        if (c.choice == CContinueDialog::kCancel) {
            EXPECT_EQ(menu->continueDialog(), nullptr);
            EXPECT_EQ(top(), menu.get());
        } else {
            ASSERT_EQ(menu->continueDialog(), dialog);
            EXPECT_EQ(dialog->choice(), c.choice) << "after " << c.keys.size() << " keys";
            // The cast gives both branches the common type CScreen*, which the conditional needs.
            EXPECT_EQ(top(), c.choice == CContinueDialog::kContinue ? static_cast<CScreen*>(game)
                                                                      : menu->levelSelectWindow());
        }
        EXPECT_EQ(app->dialogCount(), 0u);
        EXPECT_EQ(kept(), game) << "no choice here drops the kept game";
        CFocusRing::setKeyboardInUse(false);
        // Walks back to the menu from the game or the level choice. The limit of three turns a
        // screen that will not close into a failed check below instead of an endless loop.
        for (int tries = 0; tries < 3 && top() != menu.get(); ++tries) key(SDLK_ESCAPE);
        ASSERT_EQ(top(), menu.get());
    }

    CEnterNameDialog name;
    name.place(800, 600, 144.0f, 94.0f, 512, 256);
    app->pushDialog(&name);
    typeText("Ann");
    key(SDLK_TAB);
    key(SDLK_LEFT);
    // The caret stood at 3 after "Ann". Tab before it must neither type anything nor take Left
    // away from the box.
    EXPECT_EQ(name.m_name_box->caret(), 2) << "Left moves the caret, not the focus";
    key(SDLK_DOWN);
    // Down has moved the focus to OK, where Space would press an ordinary button. It adds nothing
    // to the name either, since key() sends no text event.
    key(SDLK_SPACE);
    EXPECT_EQ(app->dialogCount(), 1u) << "Space on OK is no press in a name entry";
    key(SDLK_RETURN);
    EXPECT_EQ(app->dialogCount(), 0u);
    EXPECT_EQ(name.m_result, CDialog::kResultConfirm);
    EXPECT_EQ(name.name(), "Ann");
    CFocusRing::setKeyboardInUse(false);
}

TEST_F(MenuScreensWindowTest, SavedGameAndScoreTableReachTheirFiles) {
    createMenu();
    // Without a kept game a file is still written, so the load below must succeed and find the
    // header alone.
    menu->saveGame();
    CPropertyFile saved;
    const int saveKeyLength = static_cast<int>(std::string(BuildSettings::kSaveKey).size());
    ASSERT_TRUE(saved.load("data/saved.dat", true, BuildSettings::kSaveKey, saveKeyLength));
    EXPECT_EQ(saved.getString("menudata.gamename", ""), "filler game");
    EXPECT_FALSE(saved.has("game.m_level")) << "no kept game: only the header";

    menu->loadSavedGame();
    EXPECT_EQ(menu->keptGame(), nullptr) << "a saved game without a game loads nothing";

    click(*menu->m_game_btn);
    // Slider value 1 is level 2, chosen to differ from the level 1 with which the menu rebuilds a
    // saved game.
    menu->levelSelectWindow()->m_level_track_bar->m_value = 1.0f;
    click(*menu->levelSelectWindow()->m_ok_btn);
    frames(2);
    ASSERT_NE(kept(), nullptr);
    kept()->score = 777;
    key(SDLK_ESCAPE);
    menu->saveGame();
    // Entered after saveGame(), and no later line here stores the table. Its file has to be
    // written by the time closeWindow() has taken the menu and the application down.
    menu->scoreTable().insert(0, 777, "Saver");
    closeWindow();

    // Loads into the object used before, so its old contents have to be replaced: the level that
    // was absent above must now be 2.
    ASSERT_TRUE(saved.load("data/saved.dat", true, BuildSettings::kSaveKey, saveKeyLength));
    EXPECT_EQ(saved.getInt("game.m_level", 0), 2);
    CPropertyFile scores;
    const int scoreKeyLength = static_cast<int>(std::string(BuildSettings::kScoreKey).size());
    ASSERT_TRUE(scores.load("data/top7.tbl", true, BuildSettings::kScoreKey, scoreKeyLength));
    EXPECT_EQ(scores.getString("top7.rec_name000000", ""), "Saver");
    // One score was entered, yet 28 values are stored, so the unused records are written too.
    EXPECT_EQ(scores.values().size(), 28u);

    // A restart: the menu reads both files back and keeps the saved game.
    openWindow();
    createMenu();
    // The table is there as soon as the menu exists, whereas the saved game comes back only
    // through the loadSavedGame() call below.
    EXPECT_EQ(menu->scoreTable().name(0, 0), "Saver");
    menu->loadSavedGame();
    ASSERT_NE(kept(), nullptr);
    // The factory is asked for level 1, and loadGame() then overwrites it with the stored level 2
    // and score 777.
    EXPECT_EQ(madeLevels.back(), 1) << "a saved game is rebuilt at level 1, then loaded";
    EXPECT_EQ(kept()->level, 2);
    EXPECT_EQ(kept()->score, 777);
    click(*menu->m_game_btn);
    EXPECT_NE(menu->continueDialog(), nullptr) << "play offers to continue it";
}

TEST_F(MenuScreensWindowTest, EscapeOnTheMenuQuitsAndEnterMinimizes) {
    createMenu();
    key(SDLK_RETURN);
    EXPECT_TRUE(app->isMinimized()) << "Enter hides the program";
    app->restore();
    frames(2);

    // Built by hand because key() runs frames(), which ignores the answer of processEvents(), and
    // that answer is what this test is about.
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = windowId();
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = SDLK_ESCAPE;
    push(e);
    bool running = true;
    // Several turns are allowed, as Escape only asks for the close and the request may be handled
    // in a later turn. The loop stops at the first false.
    for (int i = 0; i < 5 && running; ++i) running = app->processEvents();
    EXPECT_FALSE(running) << "Escape asks the window to close, which ends the loop";
}
