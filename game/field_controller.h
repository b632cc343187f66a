// CFieldController: the mouse on the board. A press on a ball picks it up and
// a half-transparent copy follows the pointer from cell to cell while the board
// shows the path; the ball goes where the button is released, or, when it is
// released over the ball itself, where the next click lands. A right click
// puts it back. Sounds go through the board's host.
#pragma once

#include <memory>

#include "graphics/sheet_sprite.h"

class CField;
class CGameResources;

class CFieldController {
public:
    static constexpr float kHeldAlpha = 0.5f;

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
    const CSheetSprite* heldSprite() const { return m_held.get(); }

private:
    void hold(int color);
    void sendHeldBallTo(int row, int col);
    void drop();

    CField& m_field;
    const CGameResources* m_resources;
    std::unique_ptr<CSheetSprite> m_held;
};
