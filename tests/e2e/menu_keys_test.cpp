// The program played from the keyboard outside the board: a visible focus
// moved with Tab and the arrows through the menu and its windows, Enter and
// Space pressing what it marks, Escape backing out; the keys that mean the
// same on every screen (F11 full screen, M music, F1 help); and the board
// waiting under its "Paused" veil while the window is in the background.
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
#include "screens/help_window.h"
#include "screens/level_select_window.h"
#include "screens/main_menu_screen.h"
#include "screens/options_window.h"
#include "sound/music_player.h"
#include "ui/focus_ring.h"

namespace fs = std::filesystem;

namespace {

// The colour of a logical point of the 800 by 600 screen in a read frame.
const std::uint8_t* pixelAt(ProgramRun& run, const ReadFrame& frame, float x, float y) {
    const PixelRect box = run.app().window()->surfaceRect();
    const int boxTop = frame.height - (box.y + box.height);
    const int px = box.x + static_cast<int>(x * static_cast<float>(box.width) / 800.0f);
    const int py = boxTop + static_cast<int>(y * static_cast<float>(box.height) / 600.0f);
    return frame.at(px, py);
}

// The focus mark's bright core runs just outside a widget's left edge.
bool markedLeftOf(ProgramRun& run, const ReadFrame& frame, float left, float top, float height) {
    const std::uint8_t* p = pixelAt(run, frame, left - 3.5f, top + height / 2.0f);
    return p[0] > 200 && p[1] > 170 && p[2] < 170;
}

class MenuKeys : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
        CFocusRing::setKeyboardInUse(false);
        folder = ProgramRun::makeFolder("menu-keys", true, true);
    }
    void TearDown() override {
        CFocusRing::setKeyboardInUse(false);
        if (!folder.empty()) fs::remove_all(folder);
    }
    // A first start is in full screen; the tests start from a window, set up
    // as the options' box leaves it.
    static bool startWindowed(ProgramRun& run) {
        if (!run.start() || !run.app().setWindowed()) return false;
        run.app().setup2DState();
        run.frames(5);
        return true;
    }
    // Ends the run and reads back the settings it wrote.
    static CConfig& closeAndReadSettings(ProgramRun& run) {
        run.pressCloseButton();
        run.frames(5);
        run.shutDown();
        CConfig& settings = config();
        settings.m_music_volume = -1;
        EXPECT_TRUE(settings.load(nullptr, 800, 600));
        return settings;
    }
    std::string folder;
};

TEST_F(MenuKeys, TabAndEnterOnTheMenuStartANewGameThroughTheLevelChoice) {
    ProgramRun run(folder);
    ASSERT_TRUE(startWindowed(run));
    CMainMenuScreen& menu = run.menu();
    CButton& newGame = *menu.m_game_btn;
    EXPECT_FALSE(menu.focusRing().isShown()) << "no mark before a focus key";
    EXPECT_FALSE(markedLeftOf(run, run.shot("menu_keys_before_tab"), newGame.m_x, newGame.m_y, newGame.m_height));

    run.key(SDLK_TAB);
    EXPECT_EQ(menu.focusRing().focused(), &newGame);
    EXPECT_TRUE(markedLeftOf(run, run.shot("menu_keys_focus_new_game"), newGame.m_x, newGame.m_y, newGame.m_height))
        << "the mark is not drawn round New Game";

    run.key(SDLK_RETURN);
    ASSERT_TRUE(run.runUntil([&] { return run.inputReceiver() == menu.levelSelectWindow(); }, 30))
        << "Enter on the marked New Game did not open the level choice";
    CLevelSelectWindow& choice = *menu.levelSelectWindow();
    // Opened with a key, the window marks Start at once; the arrows pick levels.
    run.frames(3);
    EXPECT_TRUE(markedLeftOf(run, run.shot("menu_keys_level_choice"), choice.m_ok_btn->m_x, choice.m_ok_btn->m_y,
                             choice.m_ok_btn->m_height));
    run.key(SDLK_RIGHT);
    run.key(SDLK_RIGHT);
    EXPECT_EQ(choice.chosenLevel(), 3);
    run.key(SDLK_LEFT);
    EXPECT_EQ(choice.chosenLevel(), 2);
    run.key(SDLK_RETURN);
    ASSERT_TRUE(run.runUntil([&] { return run.gameScreen() != nullptr; }, 60)) << "the game never started";
    EXPECT_EQ(run.gameScreen()->boardLevel(), 2);

    run.pressCloseButton();
    run.frames(5);
    run.shutDown();
}

TEST_F(MenuKeys, TheOptionsAreSetWithKeysAndEscapeBacksOutKeepingWhatTheKeysSet) {
    ProgramRun run(folder);
    ASSERT_TRUE(startWindowed(run));
    CMainMenuScreen& menu = run.menu();
    const int volumeBefore = config().m_music_volume;
    const bool soundBefore = config().m_sound;
    // At rest only the dragons move on the menu (drawn at the calm rate);
    // with a window open over it everything is drawn at the full rate.
    EXPECT_TRUE(run.app().onlyDecorationMoves()) << "the menu at rest";
    // New Game, Help, Scores, Options.
    for (SDL_Keycode k : {SDLK_TAB, SDLK_DOWN, SDLK_DOWN, SDLK_TAB}) run.key(k);
    ASSERT_EQ(menu.focusRing().focused(), menu.m_options_btn.get());
    run.key(SDLK_SPACE);
    ASSERT_TRUE(run.runUntil([&] { return menu.optionsWindow() != nullptr && run.inputReceiver() == menu.optionsWindow(); }, 30));
    COptionsWindow& options = *menu.optionsWindow();
    run.frames(3);
    EXPECT_FALSE(run.app().onlyDecorationMoves()) << "the options window open";

    // The slider has the mark; Right twice and Left once move it a step each.
    const float knobBefore = options.m_volume->knobX();
    run.key(SDLK_RIGHT);
    run.key(SDLK_RIGHT);
    run.key(SDLK_LEFT);
    const int volume = volumeBefore + static_cast<int>(COptionsWindow::kVolumeKeyStep);
    EXPECT_EQ(config().m_music_volume, volume);
    EXPECT_GT(options.m_volume->knobX(), knobBefore);
    ASSERT_NE(config().m_music_player, nullptr);
    run.frames(2);
    EXPECT_EQ(config().m_music_player->volume(), volume) << "the music follows the keys";
    EXPECT_TRUE(markedLeftOf(run, run.shot("menu_keys_options_slider"), options.m_volume->m_x, options.m_volume->m_y,
                             options.m_volume->m_knobHeight));

    // Down to the sound box, Space switches it.
    run.key(SDLK_DOWN);
    run.key(SDLK_SPACE);
    EXPECT_EQ(options.m_sound_cb->isChecked(), !soundBefore);
    EXPECT_EQ(config().m_sound, !soundBefore);

    run.key(SDLK_ESCAPE);
    ASSERT_TRUE(run.runUntil([&] { return run.inputReceiver() == &menu; }, 30)) << "Escape did not back out";
    run.frames(2);
    // Back on the menu the mark is on Options, where the player left.
    EXPECT_EQ(menu.focusRing().focused(), menu.m_options_btn.get());
    EXPECT_TRUE(run.app().onlyDecorationMoves()) << "back on the menu";
    // The mouse hides the mark, and Enter is the menu's old Enter again: the
    // program goes out of the way instead of pressing Options.
    run.move(30.0f, 30.0f);
    EXPECT_FALSE(menu.focusRing().isShown());
    run.key(SDLK_RETURN);
    EXPECT_TRUE(run.app().isMinimized());
    EXPECT_EQ(run.inputReceiver(), &menu);

    const CConfig& saved = closeAndReadSettings(run);
    EXPECT_EQ(saved.m_music_volume, volume);
    EXPECT_EQ(saved.m_sound, !soundBefore);
}

TEST_F(MenuKeys, F11SwitchesFullScreenAndBackAndMSwitchesTheMusicEverywhere) {
    ProgramRun run(folder);
    ASSERT_TRUE(startWindowed(run));
    CApplication& app = run.app();
    CMainMenuScreen& menu = run.menu();
    const int volume = config().m_music_volume;
    ASSERT_GT(volume, 0);

    // From the menu and again from the options, whose box follows the switch.
    run.key(SDLK_F11);
    run.frames(3);
    EXPECT_TRUE(app.isFullScreen());
    EXPECT_FALSE(menu.m_draggable) << "a full screen is not dragged";
    run.shot("menu_keys_f11_full_screen");
    menu.onCommand(menu.m_options_btn.get());
    ASSERT_TRUE(run.runUntil([&] { return run.inputReceiver() == menu.optionsWindow(); }, 30));
    COptionsWindow& options = *menu.optionsWindow();
    run.frames(2);
    EXPECT_TRUE(options.m_fs_cb->isChecked());
    run.key(SDLK_F11);
    run.frames(3);
    EXPECT_FALSE(app.isFullScreen());
    EXPECT_FALSE(options.m_fs_cb->isChecked()) << "the box shows the mode F11 set";
    EXPECT_TRUE(options.m_draggable);
    run.frames(5);
    EXPECT_FALSE(app.isFullScreen()) << "the box must not switch the mode back";

    // M over the options: the slider follows; M again brings the old volume.
    const struct {
        int volume;
    } steps[] = {{0}, {volume}, {0}};
    for (const auto& step : steps) {
        run.key(SDLK_m);
        run.frames(2);
        EXPECT_EQ(config().m_music_volume, step.volume);
        EXPECT_EQ(config().m_music_player->volume(), step.volume);
        EXPECT_EQ(static_cast<int>(options.m_volume->m_value), step.volume);
    }
    run.key(SDLK_ESCAPE);
    ASSERT_TRUE(run.runUntil([&] { return run.inputReceiver() == &menu; }, 30));

    const CConfig& saved = closeAndReadSettings(run);
    EXPECT_EQ(saved.m_music_volume, 0) << "music off is kept as the option keeps it";
    EXPECT_FALSE(saved.m_is_full_screen_loaded);
}

TEST_F(MenuKeys, F1ShowsTheHelpFromTheMenuAndOverAPausedGameAndLosingTheFocusPausesTheBoard) {
    ProgramRun run(folder);
    ASSERT_TRUE(startWindowed(run));
    CMainMenuScreen& menu = run.menu();
    run.key(SDLK_F1);
    ASSERT_TRUE(run.runUntil([&] { return menu.helpWindow() != nullptr && run.inputReceiver() == menu.helpWindow(); }, 30));
    run.key(SDLK_ESCAPE);
    ASSERT_TRUE(run.runUntil([&] { return run.inputReceiver() == &menu; }, 30));

    CGameScreen* game = run.startGameFromMenu();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(run.dismissOpeningHint(*game));
    CField& board = *game->game().board();
    ASSERT_TRUE(run.runUntil([&] { return board.state() == CField::Play; }, 400));
    run.frames(70);  // the clock counts whole seconds

    // The window goes to the background: the board waits under the veil.
    const int timeBefore = board.snapshot().statTimeOnLevel;
    run.focus(false);
    EXPECT_TRUE(game->isPaused());
    run.focus(true);
    run.frames(130);
    run.shot("menu_keys_paused_on_focus_loss");
    EXPECT_TRUE(game->isPaused()) << "coming back does not wake the board by itself";
    EXPECT_EQ(board.snapshot().statTimeOnLevel, timeBefore);
    run.key(SDLK_SPACE);
    EXPECT_FALSE(game->isPaused());
    run.frames(130);
    EXPECT_GT(board.snapshot().statTimeOnLevel, timeBefore);

    // F1 in the game: the help over it, the game paused beneath.
    run.key(SDLK_F1);
    ASSERT_TRUE(run.runUntil([&] { return run.inputReceiver() == menu.helpWindow(); }, 30)) << "F1 showed no help";
    EXPECT_TRUE(game->isPaused());
    run.shot("menu_keys_help_over_game");
    run.key(SDLK_ESCAPE);
    ASSERT_TRUE(run.runUntil([&] { return run.inputReceiver() == game; }, 30));
    EXPECT_TRUE(game->isPaused());
    run.key(SDLK_RETURN);
    EXPECT_FALSE(game->isPaused());

    run.pressCloseButton();
    run.frames(5);
    run.shutDown();
}

}  // namespace
