// CFocusRing: the keyboard focus of one window or dialog. It keeps the
// window's focusable widgets in the order Tab visits them and draws a bright
// mark around the one that has the focus. Tab and Shift+Tab, and the arrow
// keys, move the mark; Enter or Space activates the marked widget; a slider
// that has the mark keeps Left and Right for itself.
//
// The mark is hidden until the player presses a focus key, so a window keeps
// its own meaning of Enter for a mouse player; any use of the mouse hides it
// again (the mouse and the keys never point at two widgets at once). Whether
// the keyboard was last in use is shared by every ring: a window opened with
// a key shows its mark at once, on its default widget.
#pragma once

#include <cstddef>
#include <vector>

class CPlacedWidget;

class CFocusRing {
public:
    // The widgets in Tab order; the focus starts on the first one from
    // defaultIndex on that can take it.
    void setOrder(std::vector<CPlacedWidget*> widgets, std::size_t defaultIndex = 0);
    // False where Space is typed text rather than a press (a name entry).
    void setSpaceActivates(bool activates) { m_spaceActivates = activates; }

    // True when the ring used the key; the window then leaves it alone.
    bool onKeyDown(int virtualKey, bool shiftHeld);
    // A mouse move or click in the window: the mark hides.
    void onMouseUsed();
    // The window becomes the one in front: the mark shows if the keyboard was
    // last in use, on the widget that had it before or on the default one.
    void onWindowShown();

    // The widget with the visible mark; null while the mark is hidden.
    CPlacedWidget* focused() const;
    bool isShown() const { return focused() != nullptr; }
    // Puts the mark on a widget of the ring and shows it.
    void focus(CPlacedWidget* widget);
    // The mark, in the window's coordinates; nothing while hidden.
    void draw() const;

    static bool keyboardInUse() { return s_keyboardInUse; }
    static void setKeyboardInUse(bool inUse) { s_keyboardInUse = inUse; }

private:
    // Index of the first widget from start on, stepping by step (+1 or -1)
    // and wrapping, that can take the focus; -1 when none can.
    int usableFrom(int start, int step) const;
    void show();
    void move(int step);

    std::vector<CPlacedWidget*> m_widgets;
    int m_default = 0;
    int m_index = -1;
    bool m_shown = false;
    bool m_spaceActivates = true;
    static bool s_keyboardInUse;
};
