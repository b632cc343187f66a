// The drawn mouse cursor: an animated copy of the interface sprite
// "mui/cursor.spr", drawn by every screen and dialog as the last thing of its
// frame. While it is in use the system cursor is hidden; over the title bar
// (the pointer above the client area) the system cursor comes back.
#pragma once

#include <memory>

#include "app/core/owned.h"

class CSheetSprite;

// The drawn cursor itself. Made after the interface resources are loaded
// (start-up hides the system cursor right after); its owner holds it as a
// CProgramCursor, and while none is held nothing is drawn.
class CDrawnCursor {
public:
    CDrawnCursor();
    ~CDrawnCursor();
    CDrawnCursor(const CDrawnCursor&) = delete;
    CDrawnCursor& operator=(const CDrawnCursor&) = delete;

    std::unique_ptr<CSheetSprite> sprite;
    bool inUse = true;
};

CObjectSlot<CDrawnCursor>& drawnCursorSlot();
using CProgramCursor = COwned<CDrawnCursor, drawnCursorSlot>;

// Screens call this from their update.
void updateCursor(float elapsedMs);
void drawCursor();

// Whether the drawn cursor is the one the player sees (the system cursor is
// hidden exactly while this holds).
bool isDrawnCursorInUse();
