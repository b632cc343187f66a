// CBoardView: one board as the game shows and drives it. It binds the mouse
// controller to the board, keeps the hint popups over it (the board waits
// while one is shown), updates the board, its sprites and the particles and
// texts, and draws them in the game's order. The game screen adds what only a
// game has around it (lives, menu button, music, cursor, level end); the frame
// benchmark and the board pictures run the game screen and so this view.
// It also keeps the keyboard cursor: a cell marked on the board that the
// cursor keys move and Enter or Space clicks, as the mouse would there.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "game/rules/board_cursor.h"

class CEffects;
class CField;
class CFieldController;
class CGameResources;
class CHintPopup;

class CBoardView {
public:
    // The effects are the ones the board's particles and texts are spawned
    // into; the view updates and draws them.
    CBoardView(CGameResources& resources, CEffects& effects);
    ~CBoardView();
    CBoardView(const CBoardView&) = delete;
    CBoardView& operator=(const CBoardView&) = delete;

    // Shows this board (null: none). The controller of the board shown
    // before is dropped first, as it holds on to that board.
    void setBoard(CField* board);
    // Drops the controller, the board and the hints.
    void clear();
    CField* board() const { return m_board; }
    // The board's mouse controller; null while no board is shown.
    CFieldController* controller() const { return m_controller.get(); }

    void showHint(int index);
    bool hintShown() const { return !m_hints.empty(); }
    size_t hintCount() const { return m_hints.size(); }
    const std::vector<std::unique_ptr<CHintPopup>>& hints() const { return m_hints; }

    // The controller and the hints, then the board and its sprites unless a
    // hint is shown.
    void update(float elapsedMs);
    // The particles and floating texts; the game screen runs them after its
    // level-end check.
    void updateEffects(float elapsedMs);

    // The background, the board and the controller's path and held ball.
    void drawBoard() const;
    // Over the board (and whatever the caller drew on it): the hints, the
    // particles and texts, and the statistics panel of an ended level, which
    // shows what a lost level cost with livesBeforeLoss (below 0: no game).
    void drawOverBoard(int livesBeforeLoss) const;

    // A left press first goes to the hints and to the board, whose ended
    // level's statistics panel waits for a click.
    void onLButtonDown(int x, int y);
    void onLButtonUp(int x, int y);
    void onRButtonDown(int x, int y);

    // The board's keys: the cursor keys (arrows, numeric keypad, and W E A D
    // Z X around S) show the cursor and then move it, Enter or Space click
    // its cell, Escape puts a picked ball back. False for any other key, and
    // for Escape with nothing picked. controlHeld keeps Ctrl+Z for undo.
    bool onKeyDown(int virtualKey, bool controlHeld);
    // The mouse takes over again once it moves: the cursor hides.
    void onMouseMove(int x, int y);
    bool cursorShown() const { return m_cursorShown; }
    CellPos cursorCell() const { return m_cursor.cell(); }

private:
    void showCursor();
    void hideCursor();
    // Keeps the cursor on a cell of the board shown (a new level may have
    // another shape) and tells the controller where it points.
    void fitCursor();
    void clickCursorCell();
    void drawCursor() const;

    CGameResources& m_resources;
    CEffects& m_effects;
    CField* m_board = nullptr;
    std::unique_ptr<CFieldController> m_controller;
    std::vector<std::unique_ptr<CHintPopup>> m_hints;
    BoardCursor m_cursor;
    bool m_cursorShown = false;
    int m_mouseX = 0;  // where the mouse was when it last moved
    int m_mouseY = 0;
};

// In play with nothing moving: the fade-in is over, the starting balls have
// appeared and no effect is running.
bool boardAtRest(const CField& field);
