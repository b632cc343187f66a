#include "screens/dialog_background.h"

#include <GL/gl.h>

#include "graphics/texture.h"
#include "ui/dialog.h"

void drawDialogBackground(CTexture* texture, const CDialog& dialog, float alpha) {
    const float left = dialog.m_x;
    const float top = dialog.m_y;
    const float right = left + static_cast<float>(dialog.m_width);
    const float bottom = top + static_cast<float>(dialog.m_height);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    if (texture != nullptr) texture->bind();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    glColor4f(1.0f, 1.0f, 1.0f, alpha);
    glBegin(GL_TRIANGLE_STRIP);
    glTexCoord2f(0.0f, 1.0f);
    glVertex3f(left, top, dialog.m_z);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(left, bottom, dialog.m_z);
    glTexCoord2f(1.0f, 1.0f);
    glVertex3f(right, top, dialog.m_z);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3f(right, bottom, dialog.m_z);
    glEnd();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glDisable(GL_BLEND);
}
