/*
 * Draws the shared backdrop, routes keys and switches display mode and music for the menu windows.
 * A derived window calls beginDraw, draws its own contents, then calls endDraw; the two push and
 * pop one canvas transformation, so leaving either out unbalances the stack. A key goes to the
 * focus ring first, then to the back button, then to the children. The free functions look up the
 * application, music player and interface resources at each call and do without one that is
 * absent.
 */
#include "screens/menu_window.h"

#include "app/application.h"
#include "app/config.h"
#include "graphics/canvas.h"
#include "graphics/texture.h"
#include "ui/cursor.h"
#include "ui/interface_resources.h"
#include "ui/screen_coordinates.h"

namespace {

// The edges centre 1024 units on the surface: (800 - 1024) / 2 = -112 and (600 - 1024) / 2 = -212,
// with the far edges 1024 further on.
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

bool switchFullScreen(bool fullScreen) {
    CApplication* app = CApplication::get();
    if (app == nullptr) return false;
    // Leaving here when the mode already fits keeps the music from being stopped and restarted for
    // nothing.
    if (app->isFullScreen() == fullScreen) return true;
    CMusicPlayer* player = config().m_music_player.get();
    if (player != nullptr) player->stop();
    if (fullScreen) {
        if (app->setFullScreen(app->m_logicalWidth, app->m_logicalHeight)) app->setup2DState();
    } else {
        app->setWindowed();
        app->setup2DState();
    }
    if (player != nullptr) player->playTrack(-1);
    // Only a window on the desktop can be dragged by its background.
    if (CScreen* top = app->topScreen()) top->m_draggable = !app->isFullScreen();
    // The answer comes from the mode reached, so a full screen that could not be set gives false.
    return app->isFullScreen() == fullScreen;
}

void toggleMusic() {
    // The volume music comes back at; 0 when nothing was switched off yet.
    static int volumeBeforeOff = 0;
    CConfig& settings = config();
    if (settings.m_music_volume > 0) {
        // From volume 40 one call stores 40 and sets 0, and the next brings 40 back. The stored
        // value is static, so it outlasts the windows and is shared by all callers.
        volumeBeforeOff = settings.m_music_volume;
        settings.m_music_volume = 0;
    } else {
        settings.m_music_volume =
            volumeBeforeOff > 0 ? volumeBeforeOff : CConfig::setting("m_music_volume").initial;
    }
    if (CMusicPlayer* player = settings.m_music_player.get()) player->setVolume(settings.m_music_volume);
}

bool shiftKeyHeld() {
    const CApplication* app = CApplication::get();
    return app != nullptr && app->isShiftHeld();
}

CMenuWindow::CMenuWindow(float logicalWidth, float logicalHeight)
    : m_logicalWidth(logicalWidth), m_logicalHeight(logicalHeight) {
    const CApplication* app = CApplication::get();
    m_draggable = app == nullptr || !app->isFullScreen();
}

CPoint CMenuWindow::fromClient(int x, int y) const {
    return clientToLogical(x, y, static_cast<int>(m_logicalWidth), static_cast<int>(m_logicalHeight));
}

void CMenuWindow::onPointerUsed() { m_focus.onMouseUsed(); }

void CMenuWindow::onKeyDown(int virtualKey) {
    // A key the focus ring uses stops here, so it cannot also close the window or reach the
    // children.
    if (m_focus.onKeyDown(virtualKey, shiftKeyHeld())) return;
    if (virtualKey == config().m_back_key && m_backButton != nullptr) onCommand(m_backButton);
    CScreen::onKeyDown(virtualKey);
}

void CMenuWindow::activate() {
    CScreen::activate();
    m_focus.onWindowShown();
}

void CMenuWindow::updateWindow(float elapsedMs) {
    CScreen::update(elapsedMs);
    updateCursor(elapsedMs);
    m_dragons.update(elapsedMs);
}

void CMenuWindow::releaseBackground() {
    // The key is null until the first beginDraw, so an earlier call does nothing.
    CTexture* background = m_backgroundKey != nullptr ? interfaceTexture(m_backgroundKey) : nullptr;
    if (background != nullptr) background->unload();
}

void CMenuWindow::beginDraw(const char* backgroundKey) {
    // The pointer is kept, not the text, so the string must stay valid after this call, as a
    // literal does.
    m_backgroundKey = backgroundKey;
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

void CMenuWindow::endDraw() {
    m_focus.draw();
    canvas().popTransform();
}
