#include "screens/menu_window.h"

#include "app/application.h"
#include "app/config.h"
#include "graphics/canvas.h"
#include "graphics/texture.h"
#include "ui/cursor.h"
#include "ui/interface_resources.h"
#include "ui/screen_coordinates.h"

namespace {

constexpr float kBackgroundLeft = -112.0f;
constexpr float kBackgroundTop = -212.0f;
constexpr float kBackgroundRight = 912.0f;
constexpr float kBackgroundBottom = 812.0f;

}  // namespace

void drawMenuBackground(CTexture* texture) {
    CCanvas& c = canvas();
    c.setTexturing(true);
    c.setBlend(CanvasBlend::Off);
    c.setColor(1.0f, 1.0f, 1.0f, 1.0f);
    c.drawQuad(texture, kBackgroundLeft, kBackgroundTop, kBackgroundRight, kBackgroundBottom, 0.0f, 0.0f, 1.0f, 1.0f,
               0.0f);
}

void advanceMusic() {
    CMusicPlayer* player = config().m_music_player.get();
    if (player != nullptr) player->poll();
}

CTexture* interfaceTexture(const char* key) {
    CInterfaceResources* resources = interfaceResources();
    return resources != nullptr ? resources->texture(key) : nullptr;
}

CMenuWindow::CMenuWindow(float logicalWidth, float logicalHeight)
    : m_logicalWidth(logicalWidth), m_logicalHeight(logicalHeight) {
    const CApplication* app = CApplication::get();
    m_draggable = app == nullptr || !app->isFullScreen();
}

bool CMenuWindow::onMouseMove(int x, int y, unsigned flags) {
    const CPoint p = clientToLogical(x, y, static_cast<int>(m_logicalWidth), static_cast<int>(m_logicalHeight));
    return CScreen::onMouseMove(p.x, p.y, flags);
}

bool CMenuWindow::onLButtonUp(int x, int y, unsigned flags) {
    const CPoint p = clientToLogical(x, y, static_cast<int>(m_logicalWidth), static_cast<int>(m_logicalHeight));
    return CScreen::onLButtonUp(p.x, p.y, flags);
}

bool CMenuWindow::onLButtonDown(int x, int y, unsigned flags) {
    const CPoint p = clientToLogical(x, y, static_cast<int>(m_logicalWidth), static_cast<int>(m_logicalHeight));
    return CScreen::onLButtonDown(p.x, p.y, flags);
}

void CMenuWindow::onKeyDown(int virtualKey) {
    if (virtualKey == config().m_back_key && m_backButton != nullptr) onCommand(m_backButton);
    CScreen::onKeyDown(virtualKey);
}

void CMenuWindow::updateWindow(float elapsedMs) {
    CScreen::update(elapsedMs);
    updateCursor(elapsedMs);
    m_dragons.update(elapsedMs);
}

void CMenuWindow::beginDraw(const char* backgroundKey) {
    CCanvas& c = canvas();
    c.clear(0.0f, 0.0f, 0.0f, 0.0f);
    // Everything of a menu lies in one plane and is drawn back to front.
    c.setDepthTest(false);
    c.pushTransform();
    drawMenuBackground(interfaceTexture(backgroundKey));
    // The dragons are decoration: they fly over the backdrop but under every
    // text and control drawn after it, so they never hide what the player reads.
    m_dragons.draw();
    c.setColor(1.0f, 1.0f, 1.0f, 1.0f);
}

void CMenuWindow::endDraw() { canvas().popTransform(); }
