/*
 * Animates and draws the mouse cursor, and swaps it with the system cursor as the pointer leaves
 * or enters the client area at the top. The cursor object is looked up through its slot on each
 * call, so updating and drawing do nothing while none is held.
 */
#include "ui/cursor.h"

#include <memory>

#include "app/application.h"
#include "app/platform/platform_system.h"
#include "graphics/canvas.h"
#include "graphics/sheet_sprite.h"
#include "ui/interface_resources.h"

namespace {

constexpr float kCursorDepth = 40.0f;

}  // namespace

CDrawnCursor::CDrawnCursor() {
    const CInterfaceResources* resources = interfaceResources();
    const CSheetSprite* prototype = resources != nullptr ? resources->cursorSprite() : nullptr;
    // The copy animates apart from the shared prototype. Without a prototype an empty sprite is
    // made, so update and draw can use the pointer unchecked.
    sprite = prototype != nullptr ? std::make_unique<CSheetSprite>(*prototype) : std::make_unique<CSheetSprite>(nullptr, "");
    sprite->setBlend(true);
    sprite->m_upright = true;
}

CDrawnCursor::~CDrawnCursor() = default;

CObjectSlot<CDrawnCursor>& drawnCursorSlot() {
    static CObjectSlot<CDrawnCursor> slot("the drawn cursor");
    return slot;
}

bool isDrawnCursorInUse() {
    const CDrawnCursor* cursor = drawnCursorSlot().find();
    return cursor != nullptr && cursor->inUse;
}

void updateCursor(float elapsedMs) {
    if (CDrawnCursor* cursor = drawnCursorSlot().find()) cursor->sprite->update(elapsedMs);
}

// Showing and hiding the system cursor happens only when the pointer crosses
// the top edge of the client area, so the platform's show counter stays
// balanced.
void drawCursor() {
    CApplication* app = CApplication::get();
    CDrawnCursor* cursor = drawnCursorSlot().find();
    if (cursor == nullptr || app == nullptr) return;
    app->input().refresh();
    const CPoint pointer = app->input().cursorPosition();
    if (pointer.y < 0) {
        if (cursor->inUse) {
            cursor->inUse = false;
            Platform::showSystemCursor(true);
        }
        return;
    }
    // inUse starts true, so a first frame inside the client area does not hide the system cursor a
    // second time.
    if (!cursor->inUse) {
        cursor->inUse = true;
        Platform::showSystemCursor(false);
    }
    const float x = static_cast<float>(pointer.x);
    const float y = static_cast<float>(pointer.y);
    cursor->sprite->m_position = Vec4{x, y, kCursorDepth, 1.0f};
    canvas().drawSprite(*cursor->sprite, x, y, kCursorDepth);
}
