// Mouse positions arrive in client-area pixels; widgets think in logical
// units of the 800 by 600 surface. Full-window menu screens and dialogs
// convert with this before handing an event to their widgets.
#pragma once

#include "app/screen.h"

// trunc(x / (client width / logical width)), likewise for y, with the client
// size of the application's window. Without a window (or with a zero size)
// the client area is taken to be the logical surface itself.
CPoint clientToLogical(int clientX, int clientY, int logicalWidth, int logicalHeight);
