// CApplication: the one application object. Owns the window and its OpenGL
// context, runs the message and frame loop, keeps the screen stack and the
// dialog list and routes every window event to the input receiver (the newest
// dialog, or the top screen when no dialog is open).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/core/owned.h"
#include "app/frame_pacer.h"
#include "app/input.h"
#include "app/platform/platform_window.h"
#include "app/screen.h"

class CApplication {
public:
    // The one application, held by its owner as a CProgramApplication; get()
    // returns it while it is held (null before and after). Going, it closes
    // its window and the rendering context.
    explicit CApplication(std::string name);
    ~CApplication();
    CApplication(const CApplication&) = delete;
    CApplication& operator=(const CApplication&) = delete;
    static CObjectSlot<CApplication>& slot();
    static CApplication* get();

    // --- Screen stack and dialog list ---------------------------------------
    void pushScreen(CScreen* screen);
    void pushDialog(CScreen* dialog);
    // Deferred (immediate false): the close happens at the start of the next
    // step. The bottom screen is never removed.
    void closeTop(bool immediate);
    // Takes a screen off the stack at once without telling anyone; start-up
    // uses it to swap the splash picture for the main menu.
    void removeScreen(CScreen* screen);
    CScreen* topScreen() const;
    CScreen* inputReceiver() const;
    std::size_t screenCount() const { return m_screens.size(); }
    std::size_t dialogCount() const { return m_dialogs.size(); }

    // --- The loop ------------------------------------------------------------
    int run();
    // Handles every waiting window event; false once the loop has been told
    // to quit.
    bool processEvents();
    void step(float elapsedMs);
    void draw();
    // beginFrame of the window, draw, flush and present: one frame on screen.
    void presentFrame();
    // Whether the loop draws this frame. While the window is active: every
    // step, but only at the calm rate while the screens on show have nothing
    // but decoration moving and the player is not at the controls (see
    // CFramePacer); in the background only the first frame and then once
    // after events. nowMs is the millisecond clock's reading.
    bool frameWanted();
    bool frameWanted(std::uint32_t nowMs);
    // True while nothing but decoration moves on what is shown: no dialog is
    // open and the top screen says so of itself.
    bool onlyDecorationMoves() const;
    // Inactive or minimized: nothing on the screens moves, and the loop
    // sleeps until an event comes instead of keeping the frame rate.
    bool inBackground() const;

    // --- Events from the window ---------------------------------------------
    void onMouseMove(int x, int y, unsigned flags);
    void onLButtonDown(int x, int y, unsigned flags);
    void onLButtonUp(int x, int y, unsigned flags);
    void onRButtonDown(int x, int y, unsigned flags);
    void onRButtonUp(int x, int y, unsigned flags);
    void onKeyDown(int virtualKey);
    void onChar(int code, int repeatCount);
    void setActive(bool active);
    void restore();
    // The keyboard close shortcut: empties the dialog list (no notification)
    // and asks the top screen through onCloseRequest.
    void onCloseShortcut();
    // The window's close button: hides the window and ends the loop with 0.
    void onCloseButton();
    // Queues a close request, handled like the close button. Screens use it to
    // end the program after onCloseRequest.
    void postCloseRequest();
    // Keys that mean the same on every screen (full screen, help, music) go
    // to this handler before the input receiver; true means it used the key.
    void setShortcutKeys(std::function<bool(int virtualKey)> handler) { m_shortcutKeys = std::move(handler); }

    // --- Window, presentation and rendering context -------------------------
    // The window at (left, top) with the given client size; with fullScreen
    // it opens directly in full screen (the logical size as surface), and the
    // position and size are where setWindowed puts it later.
    bool createWindow(const std::string& title, int left, int top, int clientWidth, int clientHeight,
                      bool fullScreen = false);
    bool initGraphics();
    void releaseGraphics();
    bool setFullScreen(int width, int height);
    bool setWindowed();
    // The size of the window on the desktop as the player last had it (while
    // in full screen: the size it returns to), which the settings keep.
    CPoint windowedSize() const;
    // The surface the program draws in for a client area of the given size:
    // the client size itself when it has the logical screen's shape, else the
    // largest area of that shape inside it (shown with bars).
    static CPoint surfaceSizeFor(int clientWidth, int clientHeight, int logicalWidth, int logicalHeight);
    void minimize();
    void shutdownWindow();

    // --- 2D drawing ----------------------------------------------------------
    // Viewport in client coordinates; in full screen it lands in the letterbox.
    // Screens use this instead of calling glViewport themselves.
    void setViewport(int x, int y, int width, int height);
    // Viewport (0, 0, width, height), the logical orthographic projection,
    // model-view selected and reset.
    void setup2D(int viewportWidth, int viewportHeight);
    // The state a screen sets up when it becomes active: white clear colour,
    // depth test and texturing on, lighting off, viewport over the client area,
    // the logical projection, model-view selected (not reset).
    void setup2DState();

    // --- What screens and widgets read ---------------------------------------
    int clientWidth() const { return m_clientWidth; }
    int clientHeight() const { return m_clientHeight; }
    bool isActive() const { return m_active; }
    bool isMinimized() const { return m_minimized; }
    bool isFullScreen() const { return m_fullScreen; }
    CInput& input() { return m_input; }
    CPlatformWindow* window() const { return m_window.get(); }
    CPoint cursorDesktopPosition() const;
    CRect windowRect() const;
    void moveWindowBy(int dx, int dy);
    bool isControlHeld() const;
    bool isShiftHeld() const;
    // Bits per pixel of the desktop, for the texture code's choice of format.
    int desktopColorDepth() const { return m_desktopColorDepth; }
    const std::string& name() const { return m_name; }

    // --- Music hooks (the music player registers them) ------------------------
    // Called every step with true when music should play (window active and not
    // minimized) and false when it must stop.
    void setMusicPacer(std::function<void(bool shouldPlay)> pacer) { m_musicPacer = std::move(pacer); }
    // Called on window moves and otherwise unhandled events, so the music
    // mixer is refilled even while the window is being dragged.
    void setMusicPoll(std::function<void()> poll) { m_musicPoll = std::move(poll); }

    int m_logicalWidth = 800;
    int m_logicalHeight = 600;
    unsigned m_frameRate = 60;  // frames per second; 0 = uncapped

private:
    void dispatch(const PlatformEvent& event);
    void requestQuit(int exitCode);
    void closeFrontNow(bool deferred);
    void waitForNextFrame(double& nextFrameAtMs);
    void waitInBackground();
    void pollMusic();

    std::string m_name;
    std::vector<CScreen*> m_screens;   // [0] is the top screen
    std::vector<CScreen*> m_dialogs;   // [0] is the newest dialog
    CScreen* m_closedDialog = nullptr;
    bool m_deliverResult = false;
    bool m_closeRequested = false;
    bool m_active = false;
    bool m_minimized = false;
    bool m_fullScreen = false;
    bool m_quit = false;
    int m_exitCode = 0;
    bool m_backgroundFrameDrawn = false;  // the picture as the window went to the background is up
    bool m_eventsSinceFrame = false;      // an event came since the last frame was drawn
    std::uint32_t m_backgroundWakeMs = 0;  // when the background wait last ended
    CFramePacer m_pacer;

    std::unique_ptr<CPlatformWindow> m_window;
    CInput m_input;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    int m_savedWidth = 0;
    int m_savedHeight = 0;
    int m_savedLeft = 0;
    int m_savedTop = 0;
    bool m_savedCornerOffDesktop = false;  // the saved frame's corner was not positive
    int m_desktopColorDepth = 32;

    void useSurfaceFor(int clientWidth, int clientHeight);

    std::function<bool(int)> m_shortcutKeys;
    std::function<void(bool)> m_musicPacer;
    std::function<void()> m_musicPoll;
};

using CProgramApplication = COwned<CApplication, CApplication::slot>;
