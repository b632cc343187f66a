#include "app/platform/platform_window.h"

#include <SDL.h>
#include <GL/gl.h>

#include <algorithm>
#include <deque>

#include "app/input_codes.h"
#include "app/core/log.h"
#include "app/platform/platform_events.h"
#include "app/platform/platform_gamepad.h"
#include "app/platform/window_manager.h"
#include "build_settings.h"

namespace {

constexpr int kDashedLineLength = 51;
constexpr Uint32 kFrameWaitMs = 500;
// Below half the logical screen the text is no longer readable.
constexpr int kMinimumClientWidth = 400;
constexpr int kMinimumClientHeight = 300;

const char* glString(GLenum name) {
    const GLubyte* value = glGetString(name);
    return value != nullptr ? reinterpret_cast<const char*>(value) : "";
}

void logDriverBlock() {
    const std::string dashes(kDashedLineLength, '-');
    logMessage("%s", dashes.c_str());
    logMessage("Vendor: %s", glString(GL_VENDOR));
    logMessage("Version: %s", glString(GL_VERSION));
    logMessage("Renderer: %s", glString(GL_RENDERER));
    logMessage("%s", dashes.c_str());
}

// Attributes are read when the window is created (they pick its visual), so
// they are set before every window. Sizes are minimums: more is accepted.
void setContextAttributes() {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 6);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
}

}  // namespace

// Leaks of the system libraries that the leak checker of sanitizer builds is
// told to ignore (unused in normal builds):
// - the windowing library's desktop-bus helper keeps a buffer that libdbus
//   never frees, even after a full shutdown;
// - the software GL driver keeps two small blocks from its first draw; the
//   driver is unloaded before the check runs, so its frames are reported under
//   the neighbouring sanitizer runtime's name (or no module at all).
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:libubsan.so\n";
}

struct CPlatformWindow::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    Uint32 closeRequestEvent = 0;

    bool fullScreen = false;
    bool hadFrame = false;  // a window manager frames the window outside full screen
    // The size the program draws and thinks in. The real drawable may be any
    // size (full screen, or a window the player resized or maximized); the
    // surface is scaled into it keeping its shape, with black bars.
    int surfaceWidth = 0;
    int surfaceHeight = 0;
    PixelRect requestedViewport;  // in program (surface) coordinates

    // Pointer and modifier state kept from the events themselves: events pushed
    // by tests and by input injection do not update the library's own state.
    int pointerX = 0;       // window pixels
    int pointerY = 0;
    bool pointerInside = false;
    unsigned buttons = 0;   // MouseFlag button bits
    bool controlHeld = false;
    bool shiftHeld = false;
    bool altHeld = false;
    bool f4Held = false;

    std::deque<PlatformEvent> pending;  // characters waiting behind a key event
    std::unique_ptr<GamepadInput> gamepads;

    ~Impl() {
        gamepads.reset();
        if (context != nullptr) SDL_GL_DeleteContext(context);
        if (window != nullptr) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // With no subsystem left, let the library drop its process-wide state
        // (its desktop bus connection among it) as well.
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }

    CPoint drawableSize() const {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        return {w, h};
    }

    // Largest surface-shaped area centred in the drawable; the whole drawable
    // when it has the surface's size.
    PixelRect letterbox() const {
        const CPoint drawable = drawableSize();
        if (surfaceWidth <= 0 || surfaceHeight <= 0 || (drawable.x == surfaceWidth && drawable.y == surfaceHeight))
            return {0, 0, drawable.x, drawable.y};
        const double scale = std::min(static_cast<double>(drawable.x) / surfaceWidth,
                                      static_cast<double>(drawable.y) / surfaceHeight);
        PixelRect rect;
        rect.width = static_cast<int>(surfaceWidth * scale);
        rect.height = static_cast<int>(surfaceHeight * scale);
        rect.x = (drawable.x - rect.width) / 2;
        rect.y = (drawable.y - rect.height) / 2;
        return rect;
    }

    // Window pixels to the coordinates the program works in.
    CPoint toProgram(int x, int y) const {
        if (!isScaled()) return {x, y};
        const PixelRect box = letterbox();
        const CPoint drawable = drawableSize();
        if (box.width <= 0 || box.height <= 0) return {x, y};
        const int boxTop = drawable.y - (box.y + box.height);
        const double scale = static_cast<double>(box.width) / surfaceWidth;
        auto map = [scale](int value, int offset) {
            const double mapped = (value - offset) / scale;
            return static_cast<int>(mapped < 0 ? mapped - 1 : mapped);  // round towards -inf
        };
        return {map(x, box.x), map(y, boxTop)};
    }

    // True when the surface does not map one to one onto the drawable.
    bool isScaled() const {
        if (fullScreen) return true;
        const CPoint drawable = drawableSize();
        return surfaceWidth > 0 && surfaceHeight > 0 && (drawable.x != surfaceWidth || drawable.y != surfaceHeight);
    }

    void applyViewport() {
        const PixelRect& v = requestedViewport;
        if (!isScaled()) {
            glViewport(v.x, v.y, v.width, v.height);
            return;
        }
        const PixelRect box = letterbox();
        const double scale = static_cast<double>(box.width) / surfaceWidth;
        glViewport(box.x + static_cast<int>(v.x * scale), box.y + static_cast<int>(v.y * scale),
                   static_cast<int>(v.width * scale), static_cast<int>(v.height * scale));
    }

    unsigned mouseFlags() const {
        return buttons | (shiftHeld ? MouseFlag::kShift : 0u) | (controlHeld ? MouseFlag::kControl : 0u);
    }

    void trackModifier(SDL_Keycode key, bool down) {
        switch (key) {
        case SDLK_LCTRL: case SDLK_RCTRL: controlHeld = down; break;
        case SDLK_LSHIFT: case SDLK_RSHIFT: shiftHeld = down; break;
        case SDLK_LALT: case SDLK_RALT: altHeld = down; break;
        case SDLK_F4: f4Held = down; break;
        default: break;
        }
    }

    void forgetHeldKeys() {
        controlHeld = shiftHeld = altHeld = f4Held = false;
        buttons = 0;
    }

    bool translate(const SDL_Event& e, PlatformEvent& out);
    bool translateWindowEvent(const SDL_WindowEvent& e, PlatformEvent& out);
    bool translateKeyDown(const SDL_KeyboardEvent& e, PlatformEvent& out);
    void pressKey(int virtualKey, PlatformEvent& out);
    bool translateText(const SDL_TextInputEvent& e, PlatformEvent& out);
    bool translateButton(const SDL_MouseButtonEvent& e, bool down, PlatformEvent& out);
};

bool CPlatformWindow::Impl::translateWindowEvent(const SDL_WindowEvent& e, PlatformEvent& out) {
    using T = PlatformEvent::Type;
    switch (e.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: out.type = T::FocusGained; return true;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        forgetHeldKeys();  // their releases will not reach us
        out.type = T::FocusLost;
        return true;
    case SDL_WINDOWEVENT_MOVED: out.type = T::Moved; return true;
    case SDL_WINDOWEVENT_RESTORED: out.type = T::Restored; return true;
    case SDL_WINDOWEVENT_SIZE_CHANGED: out.type = T::Resized; return true;
    case SDL_WINDOWEVENT_CLOSE: out.type = f4Held ? T::CloseShortcut : T::CloseButton; return true;
    case SDL_WINDOWEVENT_ENTER: pointerInside = true; break;
    case SDL_WINDOWEVENT_LEAVE: pointerInside = false; break;
    default: break;
    }
    out.type = T::Other;
    return true;
}

bool CPlatformWindow::Impl::translateKeyDown(const SDL_KeyboardEvent& e, PlatformEvent& out) {
    const SDL_Keycode key = e.keysym.sym;
    trackModifier(key, true);
    if (key == SDLK_F4 && (altHeld || (e.keysym.mod & KMOD_ALT) != 0)) {
        // Alt+F4 is the keyboard close shortcut; like the system's own handling
        // it does not reach the screens as a key press.
        out.type = PlatformEvent::Type::CloseShortcut;
        return true;
    }
    const int virtualKey = virtualKeyFromKeycode(key);
    if (virtualKey == 0) {
        out.type = PlatformEvent::Type::Other;
        return true;
    }
    pressKey(virtualKey, out);
    return true;
}

void CPlatformWindow::Impl::pressKey(int virtualKey, PlatformEvent& out) {
    out.type = PlatformEvent::Type::KeyDown;
    out.key = virtualKey;
    // These keys also type a control character, as screens of this kind expect.
    if (virtualKey == VirtualKey::kBackspace || virtualKey == VirtualKey::kTab ||
        virtualKey == VirtualKey::kEnter || virtualKey == VirtualKey::kEscape) {
        PlatformEvent character;
        character.type = PlatformEvent::Type::Char;
        character.key = virtualKey;
        pending.push_back(character);
    }
}

bool CPlatformWindow::Impl::translateText(const SDL_TextInputEvent& e, PlatformEvent& out) {
    for (char c : latin1FromUtf8(e.text)) {
        PlatformEvent character;
        character.type = PlatformEvent::Type::Char;
        character.key = static_cast<unsigned char>(c);
        pending.push_back(character);
    }
    out.type = PlatformEvent::Type::Other;
    return true;
}

bool CPlatformWindow::Impl::translateButton(const SDL_MouseButtonEvent& e, bool down, PlatformEvent& out) {
    using T = PlatformEvent::Type;
    unsigned bit = 0;
    T type = T::Other;
    if (e.button == SDL_BUTTON_LEFT) {
        bit = MouseFlag::kLeftButton;
        type = down ? T::LButtonDown : T::LButtonUp;
    } else if (e.button == SDL_BUTTON_RIGHT) {
        bit = MouseFlag::kRightButton;
        type = down ? T::RButtonDown : T::RButtonUp;
    } else if (e.button == SDL_BUTTON_MIDDLE) {
        bit = MouseFlag::kMiddleButton;
    }
    buttons = down ? (buttons | bit) : (buttons & ~bit);
    pointerX = e.x;
    pointerY = e.y;
    pointerInside = true;  // a button event carries where the pointer is
    const CPoint at = toProgram(e.x, e.y);
    out.type = type;
    out.x = at.x;
    out.y = at.y;
    out.flags = mouseFlags();
    return true;
}

bool CPlatformWindow::Impl::translate(const SDL_Event& e, PlatformEvent& out) {
    using T = PlatformEvent::Type;
    out = PlatformEvent{};
    if (e.type == closeRequestEvent && closeRequestEvent != 0) {
        out.type = T::CloseButton;
        return true;
    }
    switch (e.type) {
    case SDL_QUIT: out.type = T::Quit; return true;
    case SDL_WINDOWEVENT: return translateWindowEvent(e.window, out);
    case SDL_KEYDOWN: return translateKeyDown(e.key, out);
    case SDL_KEYUP:
        trackModifier(e.key.keysym.sym, false);
        out.type = T::Other;
        return true;
    case SDL_TEXTINPUT: return translateText(e.text, out);
    case SDL_MOUSEMOTION: {
        pointerX = e.motion.x;
        pointerY = e.motion.y;
        pointerInside = true;
        const CPoint at = toProgram(e.motion.x, e.motion.y);
        out.type = T::MouseMove;
        out.x = at.x;
        out.y = at.y;
        out.flags = mouseFlags();
        return true;
    }
    case SDL_MOUSEBUTTONDOWN: return translateButton(e.button, true, out);
    case SDL_MOUSEBUTTONUP: return translateButton(e.button, false, out);
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION: {
        // A controller presses the same keys the keyboard does.
        const int key = gamepads ? gamepads->translate(e, SDL_GetTicks()) : 0;
        if (key != 0) {
            pressKey(key, out);
        } else {
            out.type = T::Other;
        }
        return true;
    }
    default: out.type = T::Other; return true;
    }
}

namespace {

// The desktop is asked for its size just before the window opens. Starting the
// window system, closing it and starting it again for the window cost a second
// connection and its set-up; the desktop query keeps it open instead and the
// window takes over that hold.
bool g_videoHeldForWindow = false;

bool startVideo() {
    if (g_videoHeldForWindow) return true;
    // The program asks for its own close on Alt+F4; the last window closing
    // must not end the loop behind the screens' backs.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Wayland desktops match a window to its desktop entry by this id (X11
    // desktops by the class, "velmora", which SDL takes from the program).
    SDL_SetHintWithPriority("SDL_VIDEO_WAYLAND_WMCLASS", BuildSettings::kApplicationId, SDL_HINT_DEFAULT);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    g_videoHeldForWindow = true;
    return true;
}

}  // namespace

std::unique_ptr<CPlatformWindow> CPlatformWindow::open(const std::string& title, int left, int top,
                                                       int clientWidth, int clientHeight,
                                                       CPoint fullScreenSurface) {
    if (!startVideo()) {
        logMessage("Unable to reach the window system: %s", SDL_GetError());
        return nullptr;
    }
    // From here the window's own Impl holds the window system and lets it go.
    g_videoHeldForWindow = false;
    auto impl = std::make_unique<Impl>();
    setContextAttributes();
    // Opening in full screen at once spares the switch from a window, which
    // waits on the window manager each time.
    bool fullScreen = fullScreenSurface.x > 0 && fullScreenSurface.y > 0;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE;
    if (fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    impl->window = SDL_CreateWindow(title.c_str(), left, top, clientWidth, clientHeight, flags);
    if (impl->window == nullptr && fullScreen) {
        // As when a switch is refused: the program goes on in a window.
        logMessage("Unable to switch to full screen: %s", SDL_GetError());
        fullScreen = false;
        flags &= ~static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP);
        impl->window = SDL_CreateWindow(title.c_str(), left, top, clientWidth, clientHeight, flags);
    }
    if (impl->window == nullptr) {
        logMessage("Unable to create the window: %s", SDL_GetError());
        return nullptr;
    }
    SDL_SetWindowMinimumSize(impl->window, kMinimumClientWidth, kMinimumClientHeight);
    impl->fullScreen = fullScreen;
    // Never framed yet, but a window manager frames it once it leaves full
    // screen, and placing it must wait for that frame as after a switch.
    if (fullScreen) impl->hadFrame = WindowManager::isRunning(impl->window);
    const CPoint surface = fullScreen ? fullScreenSurface : CPoint{clientWidth, clientHeight};
    impl->surfaceWidth = surface.x;
    impl->surfaceHeight = surface.y;
    impl->closeRequestEvent = SDL_RegisterEvents(1);
    if (impl->closeRequestEvent == static_cast<Uint32>(-1)) impl->closeRequestEvent = 0;
    impl->requestedViewport = {0, 0, surface.x, surface.y};
    SDL_StartTextInput();
    impl->gamepads = std::make_unique<GamepadInput>();
    return std::unique_ptr<CPlatformWindow>(new CPlatformWindow(std::move(impl)));
}

CPoint CPlatformWindow::primaryDesktopSize() {
    if (!startVideo()) return {0, 0};
    SDL_DisplayMode mode;
    return SDL_GetDesktopDisplayMode(0, &mode) == 0 ? CPoint{mode.w, mode.h} : CPoint{0, 0};
}

CPlatformWindow::CPlatformWindow(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
CPlatformWindow::~CPlatformWindow() = default;

bool CPlatformWindow::createContext() {
    if (m_impl->context != nullptr) return true;
    m_impl->context = SDL_GL_CreateContext(m_impl->window);
    if (m_impl->context == nullptr) {
        logMessage("Unable to create the OpenGL context: %s", SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(m_impl->window, m_impl->context);
    SDL_GL_SetSwapInterval(1);  // not offered everywhere; the frame cap sleeps anyway
    logDriverBlock();
    return true;
}

void CPlatformWindow::destroyContext() {
    if (m_impl->context == nullptr) return;
    SDL_GL_MakeCurrent(m_impl->window, nullptr);
    SDL_GL_DeleteContext(m_impl->context);
    m_impl->context = nullptr;
}

bool CPlatformWindow::hasContext() const { return m_impl->context != nullptr; }

void CPlatformWindow::swapBuffers() {
    if (m_impl->context != nullptr) SDL_GL_SwapWindow(m_impl->window);
}

// The library places a window by its client area, subtracting the frame it
// last heard of from the window manager. A full-screen window has no frame, so
// right after leaving full screen that figure is zero until the manager has
// put the frame back; placing the window then would misplace it by the frame's
// size. Wait a moment for the frame when the window had one before.
void CPlatformWindow::waitForFrame() {
    if (!m_impl->hadFrame) return;
    const Uint32 start = SDL_GetTicks();
    int top = 0, left = 0;
    while (SDL_GetTicks() - start < kFrameWaitMs) {
        SDL_PumpEvents();
        if (SDL_GetWindowBordersSize(m_impl->window, &top, &left, nullptr, nullptr) == 0 && (top > 0 || left > 0))
            return;
        SDL_Delay(5);
    }
}

bool CPlatformWindow::enterFullScreen(int surfaceWidth, int surfaceHeight) {
    int top = 0, left = 0;
    if (!m_impl->fullScreen)
        m_impl->hadFrame = SDL_GetWindowBordersSize(m_impl->window, &top, &left, nullptr, nullptr) == 0 &&
                           (top > 0 || left > 0);
    if (SDL_SetWindowFullscreen(m_impl->window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        logMessage("Unable to switch to full screen: %s", SDL_GetError());
        return false;
    }
    m_impl->fullScreen = true;
    m_impl->surfaceWidth = surfaceWidth;
    m_impl->surfaceHeight = surfaceHeight;
    m_impl->requestedViewport = {0, 0, surfaceWidth, surfaceHeight};
    return true;
}

void CPlatformWindow::leaveFullScreen(int left, int top, int clientWidth, int clientHeight) {
    SDL_SetWindowFullscreen(m_impl->window, 0);
    m_impl->fullScreen = false;
    waitForFrame();
    SDL_SetWindowSize(m_impl->window, clientWidth, clientHeight);
    SDL_SetWindowPosition(m_impl->window, left, top);
    m_impl->surfaceWidth = clientWidth;
    m_impl->surfaceHeight = clientHeight;
    m_impl->requestedViewport = {0, 0, clientWidth, clientHeight};
}

void CPlatformWindow::setSurfaceSize(int width, int height) {
    m_impl->surfaceWidth = width;
    m_impl->surfaceHeight = height;
    m_impl->requestedViewport = {0, 0, width, height};
}

bool CPlatformWindow::isFullScreen() const { return m_impl->fullScreen; }

CPoint CPlatformWindow::position() const {
    CPoint p;
    SDL_GetWindowPosition(m_impl->window, &p.x, &p.y);
    return p;
}

CPoint CPlatformWindow::clientSize() const {
    CPoint s;
    SDL_GetWindowSize(m_impl->window, &s.x, &s.y);
    return s;
}

CRect CPlatformWindow::outerRect() const {
    int top = 0, left = 0, bottom = 0, right = 0;
    SDL_GetWindowBordersSize(m_impl->window, &top, &left, &bottom, &right);  // 0s without a frame
    const CPoint p = position();
    const CPoint s = clientSize();
    return {p.x - left, p.y - top, p.x + s.x + right, p.y + s.y + bottom};
}

CPoint CPlatformWindow::desktopSize() const {
    SDL_DisplayMode mode;
    const int display = std::max(0, SDL_GetWindowDisplayIndex(m_impl->window));
    if (SDL_GetDesktopDisplayMode(display, &mode) != 0) return {800, 600};
    return {mode.w, mode.h};
}

int CPlatformWindow::desktopBitsPerPixel() const {
    SDL_DisplayMode mode;
    const int display = std::max(0, SDL_GetWindowDisplayIndex(m_impl->window));
    if (SDL_GetDesktopDisplayMode(display, &mode) != 0) return 32;
    return storedBitsPerPixel(mode.format);
}

int CPlatformWindow::storedBitsPerPixel(std::uint32_t pixelFormat) {
    // The library counts the colour bits of a packed format (24 for 8-bit
    // red, green and blue in four bytes), which would take the usual true
    // colour desktop for a shallow one and double every texture's storage.
    if (SDL_ISPIXELFORMAT_FOURCC(pixelFormat)) return static_cast<int>(SDL_BITSPERPIXEL(pixelFormat));
    return std::max(static_cast<int>(SDL_BITSPERPIXEL(pixelFormat)), static_cast<int>(SDL_BYTESPERPIXEL(pixelFormat)) * 8);
}

void CPlatformWindow::moveTo(int left, int top) { SDL_SetWindowPosition(m_impl->window, left, top); }
void CPlatformWindow::minimize() { SDL_MinimizeWindow(m_impl->window); }
void CPlatformWindow::hide() { SDL_HideWindow(m_impl->window); }

bool CPlatformWindow::isMinimized() const {
    return (SDL_GetWindowFlags(m_impl->window) & SDL_WINDOW_MINIMIZED) != 0;
}

void CPlatformWindow::setViewport(int x, int y, int width, int height) {
    m_impl->requestedViewport = {x, y, width, height};
    m_impl->applyViewport();
}

void CPlatformWindow::beginFrame() {
    if (!m_impl->isScaled()) {
        glDisable(GL_SCISSOR_TEST);
        m_impl->applyViewport();  // the window may just have got its surface's size back
        return;
    }
    // The window may have reached its final size only now, or the player is
    // resizing it; follow it.
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    const PixelRect box = m_impl->letterbox();
    glScissor(box.x, box.y, box.width, box.height);
    glEnable(GL_SCISSOR_TEST);
    m_impl->applyViewport();
}

PixelRect CPlatformWindow::surfaceRect() const { return m_impl->letterbox(); }

bool CPlatformWindow::pollEvent(PlatformEvent& event) {
    if (!m_impl->pending.empty()) {
        event = m_impl->pending.front();
        m_impl->pending.pop_front();
        return true;
    }
    SDL_Event raw;
    if (SDL_PollEvent(&raw) == 0) {
        // A direction still held on a controller repeats like a held key.
        const int key = m_impl->gamepads ? m_impl->gamepads->repeatDue(SDL_GetTicks()) : 0;
        if (key == 0) return false;
        event = PlatformEvent{};
        m_impl->pressKey(key, event);
        return true;
    }
    return m_impl->translate(raw, event);
}

bool CPlatformWindow::waitForEvent(std::uint32_t timeoutMs) {
    if (!m_impl->pending.empty()) return true;
    // With a controller attached the library polls it every millisecond
    // while waiting, which costs more than sleeping in short steps.
    constexpr std::uint32_t kPolledWaitMs = 100;
    if (SDL_NumJoysticks() > 0) {
        SDL_Delay(std::min(timeoutMs, kPolledWaitMs));
        return SDL_PeepEvents(nullptr, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
    }
    SDL_Event raw;
    if (SDL_WaitEventTimeout(&raw, static_cast<int>(timeoutMs)) != 1) return false;
    // The event is out of the library's queue: it is the next one pollEvent
    // gives, ahead of the characters its translation queued behind it.
    PlatformEvent event;
    m_impl->translate(raw, event);
    m_impl->pending.push_front(event);
    return true;
}

void CPlatformWindow::postCloseRequest() {
    if (m_impl->closeRequestEvent == 0) return;
    SDL_Event e;
    SDL_zero(e);
    e.type = m_impl->closeRequestEvent;
    SDL_PushEvent(&e);
}

CPoint CPlatformWindow::cursorPosition() const {
    if (m_impl->pointerInside) return m_impl->toProgram(m_impl->pointerX, m_impl->pointerY);
    // Outside the client area (over the title bar, say) no events come; ask
    // the window system where the pointer is.
    const CPoint desktop = cursorDesktopPosition();
    const CPoint origin = position();
    return m_impl->toProgram(desktop.x - origin.x, desktop.y - origin.y);
}

CPoint CPlatformWindow::cursorDesktopPosition() const {
    if (m_impl->pointerInside) {
        const CPoint origin = position();
        return {origin.x + m_impl->pointerX, origin.y + m_impl->pointerY};
    }
    CPoint p;
    SDL_GetGlobalMouseState(&p.x, &p.y);
    return p;
}

bool CPlatformWindow::isControlHeld() const { return m_impl->controlHeld; }
bool CPlatformWindow::isShiftHeld() const { return m_impl->shiftHeld; }
