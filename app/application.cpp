#include "app/application.h"

#include <algorithm>

#include "app/graphics_context.h"
#include "app/core/log.h"
#include "app/platform/platform_system.h"
#include "graphics/canvas.h"

namespace {

constexpr float kMaxStepMs = 30.0f;
// In the background the loop waits for events: this long at most, so that
// anything the window system changes without an event is still seen,
constexpr std::uint32_t kBackgroundWaitMs = 1000;
// and it takes them ten times a second at most (the pointer crossing the
// window sends a stream of them).
constexpr std::uint32_t kBackgroundPauseMs = 100;
constexpr int kRefusedFullScreenWidths[] = {320, 400, 640};

}  // namespace

// ---------------------------------------------------------------------------
// The single object

CApplication::CApplication(std::string name) : m_name(std::move(name)) {}

CApplication::~CApplication() { shutdownWindow(); }

CObjectSlot<CApplication>& CApplication::slot() {
    static CObjectSlot<CApplication> theApplication("the application");
    return theApplication;
}

CApplication* CApplication::get() { return slot().find(); }

// ---------------------------------------------------------------------------
// Screen stack and dialog list

void CApplication::pushScreen(CScreen* screen) {
    screen->activate();
    m_screens.insert(m_screens.begin(), screen);
}

void CApplication::pushDialog(CScreen* dialog) {
    m_dialogs.insert(m_dialogs.begin(), dialog);
    dialog->activate();
    if (CScreen* top = topScreen()) top->activate();
}

void CApplication::removeScreen(CScreen* screen) {
    m_screens.erase(std::remove(m_screens.begin(), m_screens.end(), screen), m_screens.end());
}

CScreen* CApplication::topScreen() const { return m_screens.empty() ? nullptr : m_screens.front(); }

CScreen* CApplication::inputReceiver() const {
    return m_dialogs.empty() ? topScreen() : m_dialogs.front();
}

void CApplication::closeTop(bool immediate) {
    if (!immediate) {
        m_closeRequested = true;
        return;
    }
    closeFrontNow(false);
}

// Takes the newest dialog (its result is delivered at the next step) or pops
// the top screen, which the new top hears of through onScreenClosed. In the
// deferred close a dialog result still waiting takes the place of that
// notification and is delivered in the same step.
void CApplication::closeFrontNow(bool deferred) {
    if (!m_dialogs.empty()) {
        m_closedDialog = m_dialogs.front();
        m_dialogs.erase(m_dialogs.begin());
        m_deliverResult = true;
        return;
    }
    if (m_screens.size() <= 1) return;
    CScreen* removed = m_screens.front();
    m_screens.erase(m_screens.begin());
    CScreen* top = m_screens.front();
    if (deferred && m_closedDialog != nullptr)
        m_deliverResult = true;
    else
        top->onScreenClosed(removed);
    top->activate();
}

// ---------------------------------------------------------------------------
// The loop

void CApplication::step(float elapsedMs) {
    elapsedMs = std::min(elapsedMs, kMaxStepMs);

    if (m_musicPacer) {
        const bool iconic = m_window && m_window->isMinimized();
        m_musicPacer(m_active && !m_minimized && !iconic);
    }

    if (m_closeRequested) {
        m_closeRequested = false;
        closeFrontNow(true);
    }

    if (m_deliverResult) {
        m_deliverResult = false;
        CScreen* closed = m_closedDialog;
        m_closedDialog = nullptr;
        if (CScreen* receiver = inputReceiver(); receiver != nullptr && closed != nullptr)
            receiver->onDialogClosed(closed->m_result, closed);
    }

    if (m_active) {
        if (CScreen* receiver = inputReceiver()) receiver->update(elapsedMs);
    }
}

void CApplication::draw() {
    if (m_minimized) return;
    if (CScreen* top = topScreen()) top->draw();
    for (auto dialog = m_dialogs.rbegin(); dialog != m_dialogs.rend(); ++dialog) (*dialog)->draw();
}

void CApplication::presentFrame() {
    if (m_window && m_window->hasContext()) m_window->beginFrame();
    draw();
    if (m_window && m_window->hasContext()) {
        canvas().flush();
        m_window->swapBuffers();
    }
}

int CApplication::run() {
    if (!m_window) return 0;
    m_quit = false;
    std::uint32_t last = Platform::millisecondClock();
    double nextFrameAtMs = last;
    while (processEvents()) {
        const std::uint32_t now = Platform::millisecondClock();
        // Unsigned difference: a clock wrap still gives a small positive value.
        step(static_cast<float>(static_cast<std::uint32_t>(now - last)));
        if (frameWanted()) presentFrame();
        if (inBackground())
            waitInBackground();
        else
            waitForNextFrame(nextFrameAtMs);
        last = now;
    }
    return m_exitCode;
}

bool CApplication::inBackground() const {
    return !m_active || m_minimized || (m_window && m_window->isMinimized());
}

// In the background (inactive or minimized) nothing on the screens moves, as
// they get no updates: one frame shows the window as it went to the
// background, and after that only an event (uncovered, resized, the pointer
// over it) can change what it must show. Redrawing the same picture ten times
// a second kept a tenth of a core busy for nothing.
bool CApplication::frameWanted() { return frameWanted(Platform::millisecondClock()); }

bool CApplication::frameWanted(std::uint32_t nowMs) {
    if (!inBackground()) {
        m_backgroundFrameDrawn = false;
        m_eventsSinceFrame = false;
        return m_pacer.frameWanted(nowMs, onlyDecorationMoves());
    }
    if (m_backgroundFrameDrawn && !m_eventsSinceFrame) return false;
    m_backgroundFrameDrawn = true;
    m_eventsSinceFrame = false;
    return true;
}

bool CApplication::onlyDecorationMoves() const {
    const CScreen* top = topScreen();
    return m_dialogs.empty() && top != nullptr && top->onlyDecorationMoves();
}

// Nothing moves in the background, so there is nothing to draw until an event
// comes; sleeping a fixed time and looking again woke the process ten times a
// second for nothing.
void CApplication::waitInBackground() {
    const std::uint32_t sinceWake = Platform::millisecondClock() - m_backgroundWakeMs;
    if (sinceWake < kBackgroundPauseMs) Platform::sleepMs(kBackgroundPauseMs - sinceWake);
    m_window->waitForEvent(kBackgroundWaitMs);
    m_backgroundWakeMs = Platform::millisecondClock();
}

// Sleeps to a deadline that advances by exactly 1000 / m_frameRate ms, so the
// rate holds at 60 rather than drifting above it through integer rounding. A
// frame a little late is made up by the next sleep; a stall of more than a
// frame starts the schedule afresh instead of making later frames rush.
void CApplication::waitForNextFrame(double& nextFrameAtMs) {
    if (m_frameRate == 0) return;
    const double now = Platform::millisecondClock();
    const double periodMs = 1000.0 / m_frameRate;
    nextFrameAtMs += periodMs;
    if (nextFrameAtMs <= now) {
        // Late: no sleep. More than a whole frame late: start afresh.
        if (now - nextFrameAtMs > periodMs) nextFrameAtMs = now;
        return;
    }
    const auto sleepMs = static_cast<std::uint32_t>(nextFrameAtMs - now);
    if (sleepMs > 0) Platform::sleepMs(sleepMs);
}

bool CApplication::processEvents() {
    PlatformEvent event;
    while (!m_quit && m_window && m_window->pollEvent(event)) {
        dispatch(event);
        m_eventsSinceFrame = true;
        m_pacer.onEvent(event.type, Platform::millisecondClock());
    }
    return !m_quit;
}

void CApplication::requestQuit(int exitCode) {
    m_quit = true;
    m_exitCode = exitCode;
}

void CApplication::pollMusic() {
    if (m_musicPoll) m_musicPoll();
}

void CApplication::dispatch(const PlatformEvent& event) {
    using T = PlatformEvent::Type;
    switch (event.type) {
    case T::FocusGained: setActive(true); break;
    case T::FocusLost: setActive(false); break;
    case T::Moved: pollMusic(); break;
    case T::Restored: restore(); break;
    case T::Resized: pollMusic(); break;  // the next frame follows the new size
    case T::CloseButton: onCloseButton(); break;
    case T::CloseShortcut: onCloseShortcut(); break;
    case T::Quit: requestQuit(0); break;
    case T::KeyDown: onKeyDown(event.key); break;
    case T::Char: onChar(event.key, event.repeat); break;
    case T::MouseMove: onMouseMove(event.x, event.y, event.flags); break;
    case T::LButtonDown: onLButtonDown(event.x, event.y, event.flags); break;
    case T::LButtonUp: onLButtonUp(event.x, event.y, event.flags); break;
    case T::RButtonDown: onRButtonDown(event.x, event.y, event.flags); break;
    case T::RButtonUp: onRButtonUp(event.x, event.y, event.flags); break;
    case T::Nothing:
    case T::Other: pollMusic(); break;
    }
}

// ---------------------------------------------------------------------------
// Events

void CApplication::onMouseMove(int x, int y, unsigned flags) {
    if (CScreen* r = inputReceiver()) r->onMouseMove(x, y, flags);
}
void CApplication::onLButtonDown(int x, int y, unsigned flags) {
    if (CScreen* r = inputReceiver()) r->onLButtonDown(x, y, flags);
}
void CApplication::onLButtonUp(int x, int y, unsigned flags) {
    if (CScreen* r = inputReceiver()) r->onLButtonUp(x, y, flags);
}
void CApplication::onRButtonDown(int x, int y, unsigned flags) {
    if (CScreen* r = inputReceiver()) r->onRButtonDown(x, y, flags);
}
void CApplication::onRButtonUp(int x, int y, unsigned flags) {
    if (CScreen* r = inputReceiver()) r->onRButtonUp(x, y, flags);
}
void CApplication::onKeyDown(int virtualKey) {
    if (m_shortcutKeys && m_shortcutKeys(virtualKey)) return;
    if (CScreen* r = inputReceiver()) r->onKeyDown(virtualKey);
}
void CApplication::onChar(int code, int repeatCount) {
    if (CScreen* r = inputReceiver()) r->onChar(code, repeatCount);
}

void CApplication::setActive(bool active) {
    m_active = active;
    m_input.setAcquired(active);
    if (!active) {
        if (CScreen* r = inputReceiver()) r->pause();
    }
}

void CApplication::restore() {
    if (!m_minimized) return;
    m_minimized = false;
    if (CScreen* top = topScreen()) top->activate();
}

void CApplication::onCloseShortcut() {
    m_dialogs.clear();  // neither notified nor destroyed: their owners keep them
    if (CScreen* top = topScreen()) top->onCloseRequest();
}

void CApplication::onCloseButton() {
    if (m_window) m_window->hide();
    requestQuit(0);
}

void CApplication::postCloseRequest() {
    if (m_window)
        m_window->postCloseRequest();
    else
        requestQuit(0);
}

// ---------------------------------------------------------------------------
// Window, presentation and rendering context

bool CApplication::createWindow(const std::string& title, int left, int top, int clientWidth,
                                int clientHeight, bool fullScreen) {
    const CPoint fullScreenSurface = fullScreen ? CPoint{m_logicalWidth, m_logicalHeight} : CPoint{};
    m_window = CPlatformWindow::open(title, left, top, clientWidth, clientHeight, fullScreenSurface);
    if (!m_window) return false;
    m_savedWidth = clientWidth;
    m_savedHeight = clientHeight;
    if (m_window->isFullScreen()) {
        m_fullScreen = true;
        m_clientWidth = m_logicalWidth;
        m_clientHeight = m_logicalHeight;
    } else {
        useSurfaceFor(clientWidth, clientHeight);
    }
    m_savedLeft = left;
    m_savedTop = top;
    m_savedCornerOffDesktop = left <= 0 || top <= 0;
    m_desktopColorDepth = m_window->desktopBitsPerPixel();
    return true;
}

bool CApplication::initGraphics() {
    if (!m_window || !m_window->createContext()) return false;
    m_input.initInput(m_window.get());
    m_input.setAcquired(m_active);
    GraphicsContext::notifyAfterCreate();
    return true;
}

void CApplication::releaseGraphics() {
    if (!m_window || !m_window->hasContext()) return;
    GraphicsContext::notifyBeforeRelease();
    m_input.shutdownInput();
    m_window->destroyContext();
}

bool CApplication::setFullScreen(int width, int height) {
    if (!m_window) return false;
    if (std::find(std::begin(kRefusedFullScreenWidths), std::end(kRefusedFullScreenWidths), width) !=
        std::end(kRefusedFullScreenWidths))
        return false;
    if (!m_fullScreen) {
        const CPoint corner = m_window->position();
        const CRect outer = m_window->outerRect();
        m_savedLeft = corner.x;
        m_savedTop = corner.y;
        m_savedCornerOffDesktop = outer.left <= 0 || outer.top <= 0;
        // The window as the player left it, resized or not.
        const CPoint size = m_window->clientSize();
        m_savedWidth = size.x;
        m_savedHeight = size.y;
    }
    releaseGraphics();
    if (m_window->enterFullScreen(width, height)) {
        m_fullScreen = true;
        m_clientWidth = width;
        m_clientHeight = height;
    }
    initGraphics();
    return true;
}

bool CApplication::setWindowed() {
    if (!m_window) return true;
    releaseGraphics();
    m_fullScreen = false;
    if (m_savedCornerOffDesktop) {
        // A window whose frame touched or crossed the desktop's top or left
        // edge comes back centred as an 800 by 600 window would be; on a
        // desktop smaller than that it starts at the edge instead of far off.
        const CPoint desktop = m_window->desktopSize();
        m_savedLeft = std::max(0, (desktop.x - 800) / 2);
        m_savedTop = std::max(0, (desktop.y - 600) / 2);
        m_savedCornerOffDesktop = false;
    }
    m_window->leaveFullScreen(m_savedLeft, m_savedTop, m_savedWidth, m_savedHeight);
    useSurfaceFor(m_savedWidth, m_savedHeight);
    initGraphics();
    return true;
}

CPoint CApplication::surfaceSizeFor(int clientWidth, int clientHeight, int logicalWidth, int logicalHeight) {
    if (logicalWidth <= 0 || logicalHeight <= 0 || clientWidth <= 0 || clientHeight <= 0 ||
        static_cast<long>(clientWidth) * logicalHeight == static_cast<long>(clientHeight) * logicalWidth)
        return {clientWidth, clientHeight};
    if (static_cast<long>(clientWidth) * logicalHeight > static_cast<long>(clientHeight) * logicalWidth)
        return {static_cast<int>(static_cast<long>(clientHeight) * logicalWidth / logicalHeight), clientHeight};
    return {clientWidth, static_cast<int>(static_cast<long>(clientWidth) * logicalHeight / logicalWidth)};
}

void CApplication::useSurfaceFor(int clientWidth, int clientHeight) {
    const CPoint surface = surfaceSizeFor(clientWidth, clientHeight, m_logicalWidth, m_logicalHeight);
    m_clientWidth = surface.x;
    m_clientHeight = surface.y;
    if (m_window) m_window->setSurfaceSize(surface.x, surface.y);
}

CPoint CApplication::windowedSize() const {
    if (!m_window || m_fullScreen) return {m_savedWidth, m_savedHeight};
    return m_window->clientSize();
}

void CApplication::minimize() {
    if (!m_window) return;
    if (m_fullScreen) setWindowed();
    m_window->minimize();
    m_minimized = true;
}

void CApplication::shutdownWindow() {
    releaseGraphics();
    m_window.reset();
    m_fullScreen = false;
}

// ---------------------------------------------------------------------------
// 2D drawing

void CApplication::setViewport(int x, int y, int width, int height) {
    if (m_window)
        m_window->setViewport(x, y, width, height);
    else
        canvas().setViewport(x, y, width, height);
}

void CApplication::setup2D(int viewportWidth, int viewportHeight) {
    setViewport(0, 0, viewportWidth, viewportHeight);
    canvas().setProjection2D(static_cast<float>(m_logicalWidth), static_cast<float>(m_logicalHeight), true);
}

void CApplication::setup2DState() {
    canvas().setDefaultState();
    setViewport(0, 0, m_clientWidth, m_clientHeight);
    canvas().setProjection2D(static_cast<float>(m_logicalWidth), static_cast<float>(m_logicalHeight), false);
}

// ---------------------------------------------------------------------------
// Window services for screens

CPoint CApplication::cursorDesktopPosition() const {
    return m_window ? m_window->cursorDesktopPosition() : CPoint{};
}

CRect CApplication::windowRect() const { return m_window ? m_window->outerRect() : CRect{}; }

void CApplication::moveWindowBy(int dx, int dy) {
    if (!m_window) return;
    const CPoint corner = m_window->position();
    m_window->moveTo(corner.x + dx, corner.y + dy);
}

bool CApplication::isControlHeld() const { return m_window && m_window->isControlHeld(); }
bool CApplication::isShiftHeld() const { return m_window && m_window->isShiftHeld(); }
