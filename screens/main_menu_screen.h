// CMainMenuScreen: the bottom screen for the whole run. Five buttons (play,
// help, score table, options, quit) over the menu picture, with the menu music
// and the dragons. It owns what outlives one visit to another window: the
// interface resources, the score table ("data/top7.tbl", written when the menu
// is destroyed), the kept unfinished game ("data/saved.dat", read at start-up
// and written at exit) and the windows it opens. It also answers the keys that
// mean the same everywhere: F11 full screen, F1 the help, M the music.
#pragma once

#include <memory>

#include "screens/kept_game.h"
#include "screens/score_table.h"
#include "ui/button.h"
#include "ui/dragon_flock.h"
#include "ui/focus_ring.h"
#include "ui/interface_resources.h"

class CContinueDialog;
class CHelpWindow;
class CLevelSelectWindow;
class COptionsWindow;
class CScoreTableWindow;

class CMainMenuScreen : public CScreen {
public:
    static constexpr const char* kWindowFile = "mui/main_wnd.txt";
    // Pictures of the game button without and with a kept game.
    static constexpr const char* kNewGameLabel = "m_new_game_btn";
    static constexpr const char* kContinueLabel = "m_continuesaved_btn";
    // Frames the canvas shows the backdrop from its kept layer before the
    // backdrop's own texture is let go.
    static constexpr int kFramesBeforeBackdropGoes = 60;
    static constexpr const char* kSavedGameFile = "data/saved.dat";
    static constexpr const char* kMenuTrack = "music/menu.xm";
    static constexpr const char* kHeaderKey = "menudata.gamename";
    static constexpr const char* kHeaderValue = "filler game";

    // Loads the interface resources (a rendering context must exist), the
    // layout and the score table. The factory makes the game screens. A font
    // built from the interface's font picture, if given, is shared by the
    // interface (its owner must outlive the menu).
    explicit CMainMenuScreen(GameScreenFactory makeGame, const CFont* builtFont = nullptr);
    ~CMainMenuScreen() override;

    // Once at start-up, right after the menu is pushed: a saved game becomes
    // the kept game (not shown until the player asks for it).
    void loadSavedGame();
    // Once after the loop ends: "data/saved.dat", with the kept game if any.
    void saveGame();

    void onKeyDown(int virtualKey) override;
    void onCommand(CWidget* sender) override;
    void update(float elapsedMs) override;
    void draw() override;
    void activate() override;
    void onDialogClosed(int result, CScreen* dialog) override;
    void onScreenClosed(CScreen* screen) override;
    void onCloseRequest() override;
    // At rest the dragons alone move (the buttons change only on input).
    bool onlyDecorationMoves() const override { return m_pendingPush == nullptr; }
    // F11, F1 and M from any screen; true when the key was used.
    bool onShortcutKey(int virtualKey);

    // What the menu holds, for the start-up sequence and the tests.
    CKeptGame* keptGame() const { return m_keptGame.get(); }
    CScoreTable& scoreTable() { return m_scoreTable; }
    CContinueDialog* continueDialog() const { return m_continueDialog.get(); }
    CLevelSelectWindow* levelSelectWindow() const { return m_levelSelect.get(); }
    COptionsWindow* optionsWindow() const { return m_options.get(); }
    CHelpWindow* helpWindow() const { return m_help.get(); }
    CScoreTableWindow* scoreTableWindow() const { return m_scoreWindow.get(); }
    const CDragonFlock& dragons() const { return m_dragons; }
    const CFocusRing& focusRing() const { return m_focus; }

    std::unique_ptr<CButton> m_game_btn;
    std::unique_ptr<CButton> m_help_btn;
    std::unique_ptr<CButton> m_top_btn;
    std::unique_ptr<CButton> m_options_btn;
    std::unique_ptr<CButton> m_quit_game_btn;

private:
    void loadScoreTable();
    void play();
    void openLevelChoice();
    void showScoreTableWindow();
    void returnFromGame();
    void startNewGame(int level);
    void restartMenuMusic();
    void showKeptGameOnGameButton();
    void openHelp();
    void releaseKeptBackdrop(CTexture* backdrop);
    CPoint fromClient(int x, int y) const override;
    void onPointerUsed() override;

    // Declared first so that it goes last: every window's pictures live in it.
    std::unique_ptr<CInterfaceResources> m_resources;
    GameScreenFactory m_makeGame;
    std::unique_ptr<CKeptGame> m_keptGame;
    std::unique_ptr<COptionsWindow> m_options;
    std::unique_ptr<CHelpWindow> m_help;
    std::unique_ptr<CScoreTableWindow> m_scoreWindow;
    std::unique_ptr<CLevelSelectWindow> m_levelSelect;
    std::unique_ptr<CContinueDialog> m_continueDialog;
    int m_logicalWidth = 800;
    int m_logicalHeight = 600;
    CScoreTable m_scoreTable{2};
    CDragonFlock m_dragons;
    // The buttons in their column, top to bottom.
    CFocusRing m_focus;
    // A screen to push at the next update. Pushing it while the application
    // is still popping the closed one would let the menu's activation run
    // over the new screen's.
    CScreen* m_pendingPush = nullptr;
    // Frames drawn from the kept backdrop since it was last drawn itself.
    int m_framesFromKeptBackdrop = 0;
};
