/*
 * Hands mouse, key, update and draw calls to the child widgets in list order, and moves the window
 * while its background is dragged. A left press arms the drag; moves then shift the window until a
 * release, a widget that takes the press or a move, a command, an activation or a cursor outside
 * the window clears m_dragging. Widgets get points from fromClient, while the drag works in
 * desktop coordinates.
 */
#include "app/screen.h"

#include "app/application.h"

namespace {

CApplication* application() { return CApplication::get(); }

bool hasWindow() {
    CApplication* app = application();
    return app != nullptr && app->window() != nullptr;
}

}  // namespace

// Moves the program's window by the pointer's travel since the last step, so
// the spot that was grabbed stays under the pointer.
void CScreen::dragWindow() {
    if (!hasWindow()) return;
    CApplication* app = application();
    // A full-screen switch made while this screen waited below another one
    // leaves its flag behind; the mode itself decides.
    if (app->isFullScreen()) return;
    // Client coordinates would shift with the window itself. From an origin of (500, 300), a
    // cursor at (512, 295) moves the window by (12, -5); the origin must then become (512, 295),
    // or the next step would add that travel again.
    const CPoint cursor = app->cursorDesktopPosition();
    app->moveWindowBy(cursor.x - m_dragOrigin.x, cursor.y - m_dragOrigin.y);
    m_dragOrigin = cursor;
}

CPoint CScreen::fromClient(int x, int y) const { return {x, y}; }

void CScreen::onPointerUsed() {}

bool CScreen::onMouseMove(int x, int y, unsigned flags) {
    onPointerUsed();
    if (m_dragging && m_draggable) dragWindow();
    const CPoint p = fromClient(x, y);
    for (CWidget* child : m_children)
        if (child->onMouseMove(p.x, p.y, flags)) m_dragging = false;
    return false;
}

bool CScreen::onLButtonUp(int x, int y, unsigned flags) {
    m_dragging = false;
    const CPoint p = fromClient(x, y);
    for (CWidget* child : m_children) child->onLButtonUp(p.x, p.y, flags);
    return false;
}

bool CScreen::onRButtonUp(int x, int y, unsigned flags) {
    m_dragging = false;
    const CPoint p = fromClient(x, y);
    for (CWidget* child : m_children) child->onRButtonUp(p.x, p.y, flags);
    return false;
}

bool CScreen::onLButtonDown(int x, int y, unsigned flags) {
    onPointerUsed();
    // Set before the widgets get the press, so that one returning true can clear it; m_draggable
    // is tested only on a move.
    m_dragging = true;
    if (hasWindow()) m_dragOrigin = application()->cursorDesktopPosition();
    const CPoint p = fromClient(x, y);
    for (CWidget* child : m_children)
        if (child->onLButtonDown(p.x, p.y, flags)) m_dragging = false;
    return false;
}

void CScreen::onKeyDown(int virtualKey) {
    for (CWidget* child : m_children) child->onKeyDown(virtualKey);
}

void CScreen::onChar(int code, int repeatCount) {
    for (CWidget* child : m_children) child->onChar(code, repeatCount);
}

void CScreen::onCommand(CWidget*) { m_dragging = false; }

void CScreen::update(float elapsedMs) {
    if (m_dragging && hasWindow()) {
        const CPoint cursor = application()->cursorDesktopPosition();
        const CRect window = application()->windowRect();
        // The edges count as inside: with a right edge of 900, x = 900 keeps the drag and 901 ends
        // it.
        const bool inside = cursor.x >= window.left && cursor.x <= window.right && cursor.y >= window.top &&
                            cursor.y <= window.bottom;
        if (!inside) m_dragging = false;
    }
    for (CWidget* child : m_children) child->update(elapsedMs);
}

void CScreen::draw() {
    for (CWidget* child : m_children) child->draw();
}

void CScreen::reset() {}

// Resets the widgets only; the screen's own reset() is not called here.
void CScreen::activate() {
    m_dragging = false;
    for (CWidget* child : m_children) child->reset();
}

bool CScreen::onRButtonDown(int, int, unsigned) { return false; }
void CScreen::onDialogClosed(int, CScreen*) {}
void CScreen::onScreenClosed(CScreen*) {}
void CScreen::onCloseRequest() {}
void CScreen::pause() {}
bool CScreen::takesTypedText() const { return false; }
