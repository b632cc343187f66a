#include "ui/cursor.h"

#include <memory>

#include "app/application.h"
#include "app/platform/platform_system.h"
#include "graphics/canvas.h"
#include "graphics/sheet_sprite.h"
#include "ui/interface_resources.h"

namespace {

constexpr float kCursorDepth = 40.0f;

struct DrawnCursor {
    std::unique_ptr<CSheetSprite> sprite;
    bool inUse = false;
};

DrawnCursor g_cursor;

}  // namespace

void createCursor() {
    const CInterfaceResources* resources = interfaceResources();
    const CSheetSprite* prototype = resources != nullptr ? resources->cursorSprite() : nullptr;
    g_cursor.sprite = prototype != nullptr ? std::make_unique<CSheetSprite>(*prototype)
                                           : std::make_unique<CSheetSprite>(nullptr, "");
    g_cursor.sprite->setBlend(true);
    g_cursor.sprite->m_upright = true;
    g_cursor.inUse = true;
}

void destroyCursor() {
    g_cursor.sprite.reset();
    g_cursor.inUse = false;
}

bool isDrawnCursorInUse() { return g_cursor.inUse; }

void updateCursor(float elapsedMs) {
    if (g_cursor.sprite) g_cursor.sprite->update(elapsedMs);
}

// Showing and hiding the system cursor happens only when the pointer crosses
// the top edge of the client area, so the platform's show counter stays
// balanced.
void drawCursor() {
    CApplication* app = CApplication::get();
    if (!g_cursor.sprite || app == nullptr) return;
    app->input().refresh();
    const CPoint pointer = app->input().cursorPosition();
    if (pointer.y < 0) {
        if (g_cursor.inUse) {
            g_cursor.inUse = false;
            Platform::showSystemCursor(true);
        }
        return;
    }
    if (!g_cursor.inUse) {
        g_cursor.inUse = true;
        Platform::showSystemCursor(false);
    }
    const float x = static_cast<float>(pointer.x);
    const float y = static_cast<float>(pointer.y);
    g_cursor.sprite->m_position = Vec4{x, y, kCursorDepth, 1.0f};
    canvas().drawSprite(*g_cursor.sprite, x, y, kCursorDepth);
}
