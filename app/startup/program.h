// CProgram: the running program assembled from its parts. start() opens the
// log, the pack, the sound, the settings and the window, shows the splash
// picture while the shared resources load and leaves the main menu on the
// stack; run() is the frame loop; shutDown() saves the game, the score table
// and the settings and takes everything apart in reverse order. The entry
// point calls the three in turn; end-to-end tests drive the frames themselves.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "app/platform/platform_window.h"

class CMainMenuScreen;

class CProgram {
public:
    static constexpr const char* kLogFile = "game.log";
    static constexpr const char* kPackFile = "data/data.pk";
    static constexpr const char* kWindowTitle = "Velmora";
    static constexpr const char* kRequiredExtension = "GL_ARB_multitexture";
    static constexpr int kLogicalWidth = 800;
    static constexpr int kLogicalHeight = 600;
    static constexpr unsigned kFrameRate = 60;

    CProgram();
    ~CProgram();
    CProgram(const CProgram&) = delete;
    CProgram& operator=(const CProgram&) = delete;

    // False when the program must end at once with exitCode(): no window, or
    // a graphics driver without multitexturing.
    bool start();
    int run();
    void shutDown();

    // Called once while the splash picture is the only screen, before the
    // shared resources load (tests take its picture here).
    void setSplashShownHook(std::function<void()> hook) { m_splashShown = std::move(hook); }

    // --fullscreen or --windowed: the mode to start in, in place of the kept
    // setting. Call before start().
    void setStartMode(std::optional<bool> fullScreen) { m_startFullScreen = fullScreen; }

    int exitCode() const { return m_exitCode; }
    // Null before start() and after shutDown().
    CMainMenuScreen* mainMenu() const;

    // A window whose left edge (or top) lies so far right (or down) that less
    // than half of it would be on the desktop starts at half that coordinate.
    static CPoint keepOnScreen(CPoint corner, CPoint clientSize, CPoint desktopSize);
    // The window of a first start: the largest size of the logical screen's
    // shape that takes at most three quarters of the desktop each way (room
    // for panels and frames), never below the logical size where the desktop
    // holds that, and the logical size when the desktop is unknown.
    static CPoint firstWindowSize(CPoint desktopSize, CPoint logicalSize);
    // Whether the driver's extension string names the extension as a whole word.
    static bool hasExtension(const char* extensionString, const char* name);

private:
    bool openWindow();
    void showSplashWhileLoading();
    void wireMusicAndMessages();

    std::function<void()> m_splashShown;
    std::optional<bool> m_startFullScreen;
    // Everything the program owns, from the log to the cursor (see the cpp).
    struct Objects;
    std::unique_ptr<Objects> m_objects;
    bool m_started = false;
    int m_exitCode = 0;
};

// The whole program: reads the command line, finds the data and the folders
// for written files, starts, runs and shuts down; the process's exit code
// (2 for a command line it cannot read).
int runProgram(int argc, const char* const* argv);
