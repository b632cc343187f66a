// What the image widgets share: a position that window description files set,
// the inclusive hit test on truncated edges, and drawing one state band of a
// texture that holds a horizontal band per visual state.
#pragma once

#include "app/widget.h"

class CTexture;

// The rectangle a widget's keyboard focus mark is drawn around.
struct FocusBox {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// A widget with a top-left corner and a depth, as placeWidget sets them. The
// keyboard operations let a focus ring (ui/focus_ring.h) move between the
// widgets of a window without knowing their kinds; a plain placed widget
// never takes the focus.
class CPlacedWidget : public CWidget {
public:
    // True while the widget can hold the focus now (a hidden button cannot).
    virtual bool canTakeFocus() const { return false; }
    virtual FocusBox focusBox() const { return {m_x, m_y, 0.0f, 0.0f}; }
    // Enter or Space on the focused widget; false when the key means nothing
    // to it, so that the window's own meaning of the key stays.
    virtual bool activateByKey() { return false; }
    // A key the focused widget acts on itself before the ring moves (the
    // slider's arrows); true when it took the key.
    virtual bool onFocusedKey(int /*virtualKey*/) { return false; }
    // A key the focused widget needs untouched by the ring, delivered the
    // usual way (the caret keys of an edit box).
    virtual bool keepsKey(int /*virtualKey*/) const { return false; }

    float m_x = 0.0f;
    float m_y = 0.0f;
    float m_z = 0.0f;
};

// Inside when trunc(left) <= x <= trunc(left + width) and likewise for y: both
// edges belong to the widget, and fractional positions are cut toward zero.
bool hitsRectangle(float left, float top, float width, float height, int x, int y);

// One textured quad showing band `state` (1-based, counted from the bottom of
// the picture) of a texture divided into `bands` equal horizontal bands, with
// alpha blending on for the quad. A null texture draws the quad untextured.
void drawStateBand(CTexture* texture, float x, float y, float z, float width, float height, int state, int bands);

// The whole texture stretched over the rectangle, alpha blended.
void drawWholeTexture(CTexture* texture, float x, float y, float z, float width, float height);
