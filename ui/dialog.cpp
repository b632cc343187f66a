/*
 * Gives a dialog its place on the screen, its own coordinates, keyboard focus and closing keys.
 * Drawing moves the origin to the dialog's corner, and pointer positions are shifted by the same
 * corner, so contents are drawn and hit in the same coordinates.
 */
#include "ui/dialog.h"

#include "app/application.h"
#include "app/input_codes.h"
#include "graphics/canvas.h"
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
    // Scaling to logical units comes first because m_x and m_y are logical: with the dialog at x
    // 200, logical 250 becomes 50.
    const CPoint logical = app != nullptr ? clientToLogical(clientX, clientY, app->m_logicalWidth, app->m_logicalHeight)
                                          : CPoint{clientX, clientY};
    return {logical.x - static_cast<int>(m_x), logical.y - static_cast<int>(m_y)};
}

CPoint CDialog::fromClient(int x, int y) const { return toDialog(x, y); }

void CDialog::onPointerUsed() { m_focus.onMouseUsed(); }

void CDialog::onKeyDown(int virtualKey) {
    const CApplication* app = CApplication::get();
    // The focus is asked first, so an Enter it handles does not also confirm the dialog.
    if (m_focus.onKeyDown(virtualKey, app != nullptr && app->isShiftHeld())) return;
    if (virtualKey == VirtualKey::kEscape || virtualKey == VirtualKey::kEnter) {
        // Stored before closeTop, so the result is in place while the dialog closes.
        m_result = virtualKey == VirtualKey::kEscape ? kResultBack : kResultConfirm;
        if (CApplication* app = CApplication::get()) app->closeTop(false);
    }
    CScreen::onKeyDown(virtualKey);
}

void CDialog::activate() {
    CScreen::activate();
    m_focus.onWindowShown();
}

void CDialog::draw() {
    CCanvas& c = canvas();
    c.pushTransform();
    c.translate(m_x, m_y, m_z);
    CScreen::draw();
    // Drawn after the contents but inside the same transform, as focus boxes use dialog
    // coordinates.
    m_focus.draw();
    c.popTransform();
}

// The lift is undone afterwards, so drawing it every frame does not walk the
// model-view origin towards the far plane.
void CDialog::drawOverlay(float r, float g, float b, float a) const {
    CCanvas& c = canvas();
    c.setTexturing(false);
    c.setAlphaTest(false);
    c.setBlend(CanvasBlend::Alpha);
    c.pushTransform();
    c.translate(0.0f, 0.0f, kOverlayLift);
    c.setColor(r, g, b, a);
    // The screen's size, not the dialog's, measured from the current origin; under draw's
    // translation the overlay would be shifted.
    const float width = static_cast<float>(m_screenWidth);
    const float height = static_cast<float>(m_screenHeight);
    c.drawShape(CanvasShape::Strip, {{0.0f, 0.0f}, {0.0f, height}, {width, 0.0f}, {width, height}}, false);
    c.popTransform();
    c.setColor(1.0f, 1.0f, 1.0f, 1.0f);
    c.setBlend(CanvasBlend::Off);
}
