// CScreen: one visible state of the program (splash, menu, game, a dialog).
// It hands every event, update and draw to its child widgets in order and can
// move the program's window when its background is dragged.
#pragma once

#include <vector>

#include "app/widget.h"

struct CPoint {
    int x = 0;
    int y = 0;
};

class CScreen : public CWidget {
public:
    CScreen() = default;
    ~CScreen() override = default;

    bool onMouseMove(int x, int y, unsigned flags) override;
    bool onLButtonUp(int x, int y, unsigned flags) override;
    bool onRButtonUp(int x, int y, unsigned flags) override;
    bool onLButtonDown(int x, int y, unsigned flags) override;
    void onKeyDown(int virtualKey) override;
    void onChar(int code, int repeatCount) override;
    void onCommand(CWidget* sender) override;
    void update(float elapsedMs) override;
    void draw() override;
    void reset() override;

    // Called on push, when the screen becomes the top again, when a dialog is
    // pushed over it and when the window is restored.
    virtual void activate();
    virtual bool onRButtonDown(int x, int y, unsigned flags);
    // A dialog above this receiver was closed; result is its m_result then.
    virtual void onDialogClosed(int result, CScreen* dialog);
    // The screen above this one was popped.
    virtual void onScreenClosed(CScreen* screen);
    // The keyboard close shortcut was used while this screen was on top.
    virtual void onCloseRequest();
    // The program went to the background (the window lost the focus, or the
    // help was opened over this screen): a screen with a running clock stops
    // it until the player is back.
    virtual void pause();
    // True while typed letters are text (a name being entered), so letter
    // keys are not shortcuts.
    virtual bool takesTypedText() const;
    // True while nothing on this screen moves but decoration the player does
    // not follow (drawn at a lower rate then); screens say so themselves.
    virtual bool onlyDecorationMoves() const { return false; }

    // Children are not owned: the concrete screen that made them deletes them.
    std::vector<CWidget*> m_children;
    int m_result = 0;
    bool m_dragging = false;
    bool m_draggable = false;
    CPoint m_dragOrigin;

protected:
    // Where a point of the window's client area stands in this screen's own
    // coordinates. Screens laid out on the logical screen, or placed at an
    // offset on it, say so here; the mouse handlers pass their widgets that point.
    virtual CPoint fromClient(int x, int y) const;
    // The pointer moved or was pressed over this screen.
    virtual void onPointerUsed();

private:
    void dragWindow();
};
