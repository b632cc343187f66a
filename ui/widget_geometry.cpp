#include "ui/widget_geometry.h"

#include <GL/gl.h>

#include "graphics/texture.h"

namespace {

int truncated(float value) { return static_cast<int>(value); }

// u runs 0..1 from left to right; vTop belongs to the upper edge on screen.
void texturedQuad(CTexture* texture, float x, float y, float z, float width, float height, float vTop,
                  float vBottom) {
    if (texture != nullptr) {
        glEnable(GL_TEXTURE_2D);
        texture->bind();
    } else {
        glDisable(GL_TEXTURE_2D);
    }
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glBegin(GL_TRIANGLE_STRIP);
    glTexCoord2f(0.0f, vTop);
    glVertex3f(x, y, z);
    glTexCoord2f(0.0f, vBottom);
    glVertex3f(x, y + height, z);
    glTexCoord2f(1.0f, vTop);
    glVertex3f(x + width, y, z);
    glTexCoord2f(1.0f, vBottom);
    glVertex3f(x + width, y + height, z);
    glEnd();
    glDisable(GL_BLEND);
}

}  // namespace

bool hitsRectangle(float left, float top, float width, float height, int x, int y) {
    return truncated(left) <= x && x <= truncated(left + width) && truncated(top) <= y &&
           y <= truncated(top + height);
}

void drawStateBand(CTexture* texture, float x, float y, float z, float width, float height, int state, int bands) {
    const float bandHeight = 1.0f / static_cast<float>(bands);
    texturedQuad(texture, x, y, z, width, height, static_cast<float>(state) * bandHeight,
                 static_cast<float>(state - 1) * bandHeight);
}

void drawWholeTexture(CTexture* texture, float x, float y, float z, float width, float height) {
    texturedQuad(texture, x, y, z, width, height, 1.0f, 0.0f);
}
