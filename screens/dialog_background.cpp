/*
 * Draws one textured quad over the dialog's rectangle, then restores opaque white and switches
 * blending off; texturing stays on and the depth test stays off for whatever is drawn next.
 */
#include "screens/dialog_background.h"

#include "graphics/canvas.h"
#include "ui/dialog.h"

void drawDialogBackground(CTexture* texture, const CDialog& dialog, float alpha) {
    const float left = dialog.m_x;
    const float top = dialog.m_y;
    const float right = left + static_cast<float>(dialog.m_width);
    const float bottom = top + static_cast<float>(dialog.m_height);
    CCanvas& c = canvas();
    c.setDepthTest(false);
    c.setTexturing(true);
    c.setBlend(CanvasBlend::Alpha);
    // White keeps the picture's own colours, leaving only alpha to fade it.
    c.setColor(1.0f, 1.0f, 1.0f, alpha);
    c.drawQuad(texture, left, top, right, bottom, dialog.m_z, 0.0f, 1.0f, 1.0f, 0.0f);
    c.setColor(1.0f, 1.0f, 1.0f, 1.0f);
    c.setBlend(CanvasBlend::Off);
}
