// CInput: the input device set of the application. Keys and buttons reach
// screens as window events; what remains here is the pointer position that
// the board, the drawn cursor and the flyers ask for every frame.
#pragma once

#include "app/screen.h"

class CPlatformWindow;

class CInput {
public:
    // Binds the pointer query to the window; called whenever a rendering
    // context has been made.
    void initInput(CPlatformWindow* window);
    void shutdownInput();
    // Nothing reads raw device states, so acquiring and refreshing have nothing
    // to do beyond keeping the binding; they stay for the callers' sake.
    void setAcquired(bool acquired);
    void refresh();

    // Pointer in client coordinates (in full screen: in the 800 by 600 surface);
    // negative or beyond the client size when it is outside the client area.
    CPoint cursorPosition() const;
    bool isAcquired() const { return m_acquired; }

private:
    CPlatformWindow* m_window = nullptr;
    bool m_acquired = false;
};
