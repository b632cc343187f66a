#include "ui/dialog.h"

#include <GL/gl.h>

#include "app/application.h"
#include "app/input_codes.h"
#include "ui/screen_coordinates.h"

namespace {
constexpr float kOverlayLift = 0.5f;
}  // namespace

void CDialog::place(int screenWidth, int screenHeight, float x, float y, int width, int height) {
    m_screenWidth = screenWidth;
    m_screenHeight = screenHeight;
    m_x = x;
    m_y = y;
    m_z = 0.0f;
    m_w = 1.0f;
    m_width = width;
    m_height = height;
}

CPoint CDialog::toDialog(int clientX, int clientY) const {
    const CApplication* app = CApplication::get();
    const CPoint logical = app != nullptr ? clientToLogical(clientX, clientY, app->m_logicalWidth, app->m_logicalHeight)
                                          : CPoint{clientX, clientY};
    return {logical.x - static_cast<int>(m_x), logical.y - static_cast<int>(m_y)};
}

bool CDialog::onMouseMove(int x, int y, unsigned flags) {
    const CPoint p = toDialog(x, y);
    return CScreen::onMouseMove(p.x, p.y, flags);
}

bool CDialog::onLButtonUp(int x, int y, unsigned flags) {
    const CPoint p = toDialog(x, y);
    return CScreen::onLButtonUp(p.x, p.y, flags);
}

bool CDialog::onRButtonUp(int x, int y, unsigned flags) {
    const CPoint p = toDialog(x, y);
    return CScreen::onRButtonUp(p.x, p.y, flags);
}

bool CDialog::onLButtonDown(int x, int y, unsigned flags) {
    const CPoint p = toDialog(x, y);
    return CScreen::onLButtonDown(p.x, p.y, flags);
}

void CDialog::onKeyDown(int virtualKey) {
    if (virtualKey == VirtualKey::kEscape || virtualKey == VirtualKey::kEnter) {
        m_result = virtualKey == VirtualKey::kEscape ? kResultBack : kResultConfirm;
        if (CApplication* app = CApplication::get()) app->closeTop(false);
    }
    CScreen::onKeyDown(virtualKey);
}

void CDialog::draw() {
    glPushMatrix();
    glTranslatef(m_x, m_y, m_z);
    CScreen::draw();
    glPopMatrix();
}

// The lift is undone afterwards, so drawing it every frame does not walk the
// model-view origin towards the far plane.
void CDialog::drawOverlay(float r, float g, float b, float a) const {
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_ALPHA_TEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    glPushMatrix();
    glTranslatef(0.0f, 0.0f, kOverlayLift);
    glColor4f(r, g, b, a);
    const float width = static_cast<float>(m_screenWidth);
    const float height = static_cast<float>(m_screenHeight);
    glBegin(GL_TRIANGLE_STRIP);
    glVertex2f(0.0f, 0.0f);
    glVertex2f(0.0f, height);
    glVertex2f(width, 0.0f);
    glVertex2f(width, height);
    glEnd();
    glPopMatrix();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glDisable(GL_BLEND);
}
