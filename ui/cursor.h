// The drawn mouse cursor: an animated copy of the interface sprite
// "mui/cursor.spr", drawn by every screen and dialog as the last thing of its
// frame. While it is in use the system cursor is hidden; over the title bar
// (the pointer above the client area) the system cursor comes back.
#pragma once

// After the interface resources are loaded. Start-up hides the system cursor
// right after this call.
void createCursor();
void destroyCursor();
// Screens call this from their update.
void updateCursor(float elapsedMs);
void drawCursor();

// Whether the drawn cursor is the one the player sees (the system cursor is
// hidden exactly while this holds).
bool isDrawnCursorInUse();
