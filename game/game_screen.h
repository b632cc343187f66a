// CGameScreen: the screen a game is played on. It runs the current game (its
// board, lives and score), passes the mouse to the board's controller, shows
// the opening hint, the spare lives and a button back to the main menu, plays
// the game music and asks for the player's name when the game is over. The
// main menu creates it, keeps it between visits and destroys it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/board_view.h"
#include "game/rules/current_game.h"
#include "screens/kept_game.h"

class CButton;
class CEffects;
class CEnterNameDialog;
class CFieldController;
class CGameResources;
class CScoreTable;

class CGameScreen : public CKeptGame {
public:
    // The board's mouse controller; null while no board is shown.
    const CFieldController* controller() const { return m_view.controller(); }
    static constexpr const char* kButtonFile = "dat/bonuses_buttons.txt";
    static constexpr const char* kButtonName = "m_main_menu_btn";
    static constexpr const char* kUndoButtonName = "m_undo_btn";
    static constexpr int kScoreTableIndex = 0;
    static constexpr float kLivesTextSize = 24.0f;
    static constexpr float kLivesCentreX = 65.0f;
    static constexpr float kLivesY = 90.0f;

    // The game's tracks, in the order they follow one another.
    static const std::vector<std::string>& playlist();

    // The screen draws with the given art and effects manager; both outlive it.
    CGameScreen(int startingLevel, CScoreTable& scoreTable, CGameResources& resources, CEffects& effects);
    // Boards built by build instead of from the level files as the game
    // plays them (a fixed seed or pointer for tools and tests).
    CGameScreen(int startingLevel, CScoreTable& scoreTable, CGameResources& resources, CEffects& effects,
                CCurrentGame::BoardBuilder build);
    ~CGameScreen() override;

    bool onMouseMove(int x, int y, unsigned flags) override;
    bool onLButtonUp(int x, int y, unsigned flags) override;
    bool onLButtonDown(int x, int y, unsigned flags) override;
    void onKeyDown(int virtualKey) override;
    void onCommand(CWidget* sender) override;
    void update(float elapsedMs) override;
    void draw() override;
    void activate() override;
    bool onRButtonDown(int x, int y, unsigned flags) override;
    void onDialogClosed(int result, CScreen* dialog) override;
    void onScreenClosed(CScreen* screen) override;
    void onCloseRequest() override;
    // In the background the board waits under the "Paused" veil, as after P.
    void pause() override;

    int boardLevel() const override;
    int boardScore() const override;
    bool isGameOver() const override { return m_game.isGameOver(); }
    bool showScoreTable() const override { return m_showScoreTable; }
    void saveGame(CPropertyFile& file) override;
    bool loadGame(const CPropertyFile& file) override;

    // For tests.
    const CCurrentGame& game() const { return m_game; }
    CCurrentGame& game() { return m_game; }
    CEnterNameDialog* nameDialog() const { return m_nameDialog.get(); }
    size_t hintCount() const { return m_view.hintCount(); }
    CBoardView& view() { return m_view; }
    CButton* mainMenuButton() const { return m_mainMenuButton.get(); }
    CButton* undoButton() const { return m_undoButton.get(); }
    bool isPaused() const { return m_paused; }

    // Takes the last move back when the board allows it (Ctrl+Z, Backspace).
    bool undoLastMove();

private:
    void drawPaused() const;
    void checkLevelEnd();
    void endGame();
    void drawLives() const;
    void startPlaylist();

    CGameResources& m_resources;
    std::unique_ptr<CEnterNameDialog> m_nameDialog;
    CCurrentGame m_game;
    CBoardView m_view;
    CScoreTable& m_scoreTable;
    bool m_showScoreTable = false;
    // P stops the board and its clock until the next key or click.
    bool m_paused = false;
    std::unique_ptr<CButton> m_mainMenuButton;
    std::unique_ptr<CButton> m_undoButton;  // shown while a move can be taken back
};
