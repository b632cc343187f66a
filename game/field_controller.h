// CFieldController: the mouse on the board. A press on a ball picks it up and
// a half-transparent copy follows the pointer from cell to cell while the board
// shows the path; the ball goes where the button is released, or, when it is
// released over the ball itself, where the next click lands. A right click
// puts it back. The copy is shown only over cells the ball can reach; over a
// free cell no path reaches the player sees a red cross instead, and sending
// the ball there bonks and keeps it picked. Sounds go through the board's host.
#pragma once

#include <memory>
#include <optional>

#include "game/field_draw.h"
#include "game/rules/field_geometry.h"
#include "graphics/sheet_sprite.h"

class CField;
class CGameResources;

class CFieldController {
public:
    static constexpr float kHeldAlpha = 0.5f;

    // What the held ball would do on the cell under the pointer.
    enum class Target {
        None,       // no ball held, or the pointer is off the board's cells
        Reachable,  // a free cell a path reaches, or the picked ball's own cell
        NoWay,      // a free cell walled in from the picked ball
        Taken,      // a cell holding another ball
    };

    // Resources may be null (headless): the held ball then has no picture.
    CFieldController(CField& field, const CGameResources* resources);
    virtual ~CFieldController();
    CFieldController(const CFieldController&) = delete;
    CFieldController& operator=(const CFieldController&) = delete;

    virtual void update(float elapsedMs);
    virtual void draw();
    virtual void onLButtonUp(int x, int y);
    virtual void onLButtonDown(int x, int y);
    virtual void onRButtonDown(int x, int y);

    bool isHolding() const { return m_held != nullptr; }
    // The target under the pointer as of the last update.
    Target pointedTarget() const { return m_pointed; }
    bool ghostShown() const { return m_pointed == Target::Reachable; }
    bool noWayShown() const { return m_pointed == Target::NoWay; }
    Target targetAt(int row, int col) const;
    const CSheetSprite* heldSprite() const { return m_held.get(); }
    // Where draw() may put pixels while a ball is held (its copy or the
    // cross at the held ball's place); nothing otherwise.
    std::optional<ScreenArea> drawnArea() const;

    // While the keyboard cursor is shown it stands in for the pointer: the
    // held ball, the path and the cross follow its cell (null: the mouse).
    void pointAtCell(const CellPos* cell);

private:
    void hold(int color);
    void sendHeldBallTo(int row, int col);
    void drop();
    void drawNoWayCross() const;
    // Where the player points: the mouse, or the keyboard cursor's cell.
    void pointer(int& x, int& y) const;

    CField& m_field;
    const CGameResources* m_resources;
    std::unique_ptr<CSheetSprite> m_held;
    Target m_pointed = Target::None;
    std::optional<CellPos> m_keyboardCell;
};
