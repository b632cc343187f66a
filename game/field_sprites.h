// The sprite instances the board's objects carry for drawing: each ball and
// each cell background gets its own copy of the shared art in its visual slot
// the first time it is drawn, and keeps it for its life.
#pragma once

#include <memory>

#include "game/rules/board_visual.h"
#include "graphics/sheet_sprite.h"

class CBall;
class CCellBack;
class CField;
class CGameResources;

class CSpriteVisual : public BoardVisual {
public:
    explicit CSpriteVisual(std::unique_ptr<CSheetSprite> sprite) : m_sprite(std::move(sprite)) {}
    CSheetSprite& sprite() const { return *m_sprite; }

private:
    std::unique_ptr<CSheetSprite> m_sprite;
};

// A copy of the first ball sprite showing the ball's colour, blended, at the
// ball's own animation rate; null without art.
CSheetSprite* ballSprite(CBall& ball, const CGameResources* resources);
// A copy of the cell background sprite, blended, at the cell's centre.
CSheetSprite* cellBackSprite(CCellBack& back, const CGameResources* resources);

// Advances the animation of every ball on the board and of the previews;
// called once per board update with the same elapsed time.
void animateFieldSprites(const CField& field, float elapsedMs);
