// What the image widgets share: a position that window description files set,
// the inclusive hit test on truncated edges, and drawing one state band of a
// texture that holds a horizontal band per visual state.
#pragma once

#include "app/widget.h"

class CTexture;

// A widget with a top-left corner and a depth, as placeWidget sets them.
class CPlacedWidget : public CWidget {
public:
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
