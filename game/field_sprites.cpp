/*
 * Gives balls and cell backgrounds their own drawable sprites and moves the balls' animation on.
 * Both getters take the same path: return the sprite already in the object's visual slot, or copy
 * the shared prototype, set it up and hand it to the object. The object then owns it, so the
 * returned pointers are borrowed. animateFieldSprites uses the same getter, so a ball can receive
 * its sprite there as well as on drawing.
 */
#include "game/field_sprites.h"

#include "game/rules/field.h"
#include "game/game_resources.h"

namespace {

// Null for an empty slot as well as for a visual of another kind, since dynamic_cast passes a null
// pointer through.
CSheetSprite* existingSprite(const BoardVisual* visual) {
    const auto* sprite = dynamic_cast<const CSpriteVisual*>(visual);
    return sprite ? &sprite->sprite() : nullptr;
}

std::unique_ptr<CSheetSprite> blendedCopy(const CSheetSprite& prototype, const Vec4& position) {
    auto copy = std::make_unique<CSheetSprite>(prototype);
    copy->setBlend(true);
    copy->m_upright = true;
    copy->m_position = position;
    return copy;
}

}  // namespace

CSheetSprite* ballSprite(CBall& ball, const CGameResources* resources) {
    if (CSheetSprite* sprite = existingSprite(ball.visual())) return sprite;
    const CSheetSprite* prototype = resources ? resources->ballSprite(0) : nullptr;
    if (!prototype) return nullptr;
    auto sprite = blendedCopy(*prototype, ball.position());
    // Colour, rate and size are read once, when the copy is made; later calls return at the top
    // and do not read them again.
    sprite->setGroup(ball.color());
    sprite->setFps(static_cast<float>(ball.animationFps()));
    sprite->setFrameSize(ball.size(), ball.size());
    ball.setVisual(std::make_unique<CSpriteVisual>(std::move(sprite)));
    // The local pointer was moved into the visual, so the sprite has to be fetched back from the
    // slot.
    return existingSprite(ball.visual());
}

CSheetSprite* cellBackSprite(CCellBack& back, const CGameResources* resources) {
    if (CSheetSprite* sprite = existingSprite(back.visual())) return sprite;
    const CSheetSprite* prototype = resources ? resources->cellBack() : nullptr;
    if (!prototype) return nullptr;
    back.setVisual(std::make_unique<CSpriteVisual>(blendedCopy(*prototype, back.position())));
    return existingSprite(back.visual());
}

void animateFieldSprites(const CField& field, float elapsedMs) {
    const CGameResources* resources = gameResources();
    for (const CellPos& cell : field.cells()) {
        if (CBall* ball = field.ballAt(cell)) {
            if (CSheetSprite* sprite = ballSprite(*ball, resources)) sprite->update(elapsedMs);
        }
    }
    // In Spawning the previews are the balls just put on cells, animated above.
    if (field.state() == CField::Spawning) return;
    for (CBall* preview : field.previews()) {
        if (CSheetSprite* sprite = ballSprite(*preview, resources)) sprite->update(elapsedMs);
    }
}
