// The program's one window and its OpenGL context, over the platform's window
// system. Owns the two presentations: a window on the desktop and a
// borderless desktop-size window; in both, the program's surface is scaled to
// fit the real client area with black bars. Nothing outside the platform files sees the library
// underneath.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/screen.h"

struct CRect {
    int left = 0;
    int top = 0;
    int right = 0;   // inclusive, as the window rectangle is tested inclusively
    int bottom = 0;
};

// One window event, already translated into the program's terms: virtual key
// codes, 8-bit characters, mouse positions in client pixels (in full screen:
// in the pixels of the 800 by 600 surface) and MouseFlag bits.
struct PlatformEvent {
    enum class Type {
        Nothing,
        FocusGained,
        FocusLost,
        Moved,
        Restored,
        Resized,        // the client area changed size (the player resized or maximized it)
        CloseButton,    // the window's close button, or a close asked for by the program
        CloseShortcut,  // Alt+F4: the keyboard close shortcut
        Quit,           // the process was asked to end (signal)
        KeyDown,
        Char,
        MouseMove,
        LButtonDown,
        LButtonUp,
        RButtonDown,
        RButtonUp,
        Other,
    };
    Type type = Type::Nothing;
    int key = 0;        // KeyDown: virtual key code; Char: 8-bit character code
    int repeat = 1;     // Char: repeat count
    int x = 0;
    int y = 0;
    unsigned flags = 0;
};

// A pixel rectangle of the drawable, GL convention (origin bottom-left).
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class CPlatformWindow {
public:
    // Opens the window titled title with its client area at (left, top) and the
    // given client size, which is also the surface the program draws in until
    // setSurfaceSize says otherwise. The player may resize and maximize the
    // window; the surface is then scaled into it with bars. Returns null (and
    // logs why) when the window system cannot be reached.
    // With a fullScreenSurface (width and height above 0) the window opens
    // directly in the borderless desktop-size presentation with that surface,
    // as enterFullScreen would give it; the position and client size are then
    // what leaveFullScreen is usually given back.
    static std::unique_ptr<CPlatformWindow> open(const std::string& title, int left, int top,
                                                 int clientWidth, int clientHeight,
                                                 CPoint fullScreenSurface = {});
    // The desktop size before any window exists ({0, 0} when the window system
    // cannot be reached). The window system stays open for the window that
    // open makes next.
    static CPoint primaryDesktopSize();
    ~CPlatformWindow();
    CPlatformWindow(const CPlatformWindow&) = delete;
    CPlatformWindow& operator=(const CPlatformWindow&) = delete;

    // Creates the OpenGL context (double buffered, 16 colour and 16 depth bits at
    // least), makes it current, asks for a swap interval of 1 and writes the
    // driver's identification block to the log.
    bool createContext();
    void destroyContext();
    bool hasContext() const;
    void swapBuffers();

    // Borderless desktop-size presentation; surfaceWidth x surfaceHeight is the
    // size the program draws and thinks in. False if the window system refused.
    bool enterFullScreen(int surfaceWidth, int surfaceHeight);
    // Back to a plain window with the given client size, its client area at
    // (left, top).
    void leaveFullScreen(int left, int top, int clientWidth, int clientHeight);
    // The size the program draws and thinks in while windowed; mouse positions
    // and viewports are in its pixels, whatever the real client size.
    void setSurfaceSize(int width, int height);
    bool isFullScreen() const;

    CPoint position() const;      // client area's top-left corner on the desktop
    CPoint clientSize() const;    // real client size in pixels
    CRect outerRect() const;      // window with its frame, desktop coordinates
    CPoint desktopSize() const;
    int desktopBitsPerPixel() const;
    // The bits a pixel of this library pixel format takes in memory: an X
    // desktop of depth 24 keeps each pixel in 32 bits, as a 32-bit desktop
    // elsewhere does, and counts as one.
    static int storedBitsPerPixel(std::uint32_t pixelFormat);
    void moveTo(int left, int top);
    void minimize();
    void hide();
    bool isMinimized() const;

    // GL viewport in the program's client coordinates; in full screen these are
    // mapped onto the letterboxed area of the real drawable.
    void setViewport(int x, int y, int width, int height);
    // Called before every frame is drawn: in full screen paints the bars black
    // and keeps the screens' own clears inside the letterbox.
    void beginFrame();
    // The part of the drawable that shows the program's surface.
    PixelRect surfaceRect() const;

    // Next waiting event, if any.
    bool pollEvent(PlatformEvent& event);
    // Sleeps until an event is waiting or timeoutMs have passed, whichever
    // comes first; true when an event is waiting. Where the window system
    // cannot be waited on without polling (a game controller is attached),
    // it sleeps a tenth of a second at most instead.
    bool waitForEvent(std::uint32_t timeoutMs);
    // Queues a close request that is handled like the close button.
    void postCloseRequest();

    // Pointer in client (full screen: surface) coordinates, as the last events
    // and the window system report it; negative when over the title bar.
    CPoint cursorPosition() const;
    CPoint cursorDesktopPosition() const;
    bool isControlHeld() const;
    bool isShiftHeld() const;

private:
    struct Impl;
    void waitForFrame();
    explicit CPlatformWindow(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};
