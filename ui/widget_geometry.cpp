/*
 * Hit testing and alpha-blended drawing for image widgets; both draw functions differ only in the
 * vertical texture range they pass to one shared quad helper.
 */
#include "ui/widget_geometry.h"

#include "graphics/canvas.h"

namespace {

int truncated(float value) { return static_cast<int>(value); }

// u runs 0..1 from left to right; vTop belongs to the upper edge on screen.
void texturedQuad(CTexture* texture, float x, float y, float z, float width, float height, float vTop,
                  float vBottom) {
    CCanvas& c = canvas();
    c.setTexturing(texture != nullptr);
    c.setBlend(CanvasBlend::Alpha);
    c.setAlphaTest(false);
    c.drawQuad(texture, x, y, x + width, y + height, z, 0.0f, vTop, 1.0f, vBottom);
    // Only blending is reset; texturing and alpha test stay as set above.
    c.setBlend(CanvasBlend::Off);
}

}  // namespace

bool hitsRectangle(float left, float top, float width, float height, int x, int y) {
    // The sum is truncated, not the width: left 10.6 and width 20 accept x from 10 to 30.
    return truncated(left) <= x && x <= truncated(left + width) && truncated(top) <= y &&
           y <= truncated(top + height);
}

void drawStateBand(CTexture* texture, float x, float y, float z, float width, float height, int state, int bands) {
    // With 4 bands, state 1 spans v 0.25 (top edge) to 0; bands must not be 0.
    const float bandHeight = 1.0f / static_cast<float>(bands);
    texturedQuad(texture, x, y, z, width, height, static_cast<float>(state) * bandHeight,
                 static_cast<float>(state - 1) * bandHeight);
}

void drawWholeTexture(CTexture* texture, float x, float y, float z, float width, float height) {
    texturedQuad(texture, x, y, z, width, height, 1.0f, 0.0f);
}
