// Runs the real program in this process the way the entry point does, from a
// fresh folder of its own, and drives it frame by frame with window events
// pushed into the event queue: clicks at logical positions, keys, typed text
// and the window's close button. Frames can be read back and saved as
// pictures in the test output folder "e2e".
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/startup/program.h"

class CApplication;
class CGameScreen;
class CMainMenuScreen;
class CScreen;

// A frame as read back: top row first, three bytes per pixel.
struct ReadFrame {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
    const std::uint8_t* at(int x, int y) const {
        return rgb.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
    }
};

struct CellPos;
class CField;

// A resting, unlocked ball and a free cell it can reach: a move a player
// could make now. False when the board offers none.
bool findBoardMove(const CField& board, CellPos& from, CellPos& to);

class ProgramRun {
public:
    static constexpr float kFrameMs = 16.0f;

    // A new empty folder for one run. The built data tree is linked into it:
    // the pack "data/data.pk" (withPack) and the loose folders dat, mui,
    // music and wav, and levels unless the test brings its own.
    static std::string makeFolder(const std::string& name, bool withPack, bool withLevels);
    static std::string outputDir();

    explicit ProgramRun(const std::string& folder);
    ~ProgramRun();

    // The start-up sequence; the window is then told it has the focus. The
    // splash picture is saved as splashShot.png when a name is given.
    bool start(const std::string& splashShot = "");
    // The loop ended (the window was closed): the shutdown sequence.
    void shutDown();

    // One frame as the loop runs it; false once the program has quit.
    bool frame();
    // Frames until done() holds (checked before each); false if it never did.
    bool runUntil(const std::function<bool()>& done, int maxFrames = 600);
    void frames(int count);
    // One frame, read back before it is shown and saved as <name>.png.
    ReadFrame shot(const std::string& name);
    // The screens as they stand drawn, read back and saved, without a step.
    ReadFrame capture(const std::string& name);

    // Input at logical positions of the 800 by 600 screen.
    void move(float x, float y);
    void press(float x, float y);
    void release(float x, float y);
    void click(float x, float y);
    void key(SDL_Keycode key);
    void type(const std::string& text);
    void pressCloseButton();
    // Clicks the middle of a widget; a dialog's widgets sit at its corner
    // (offsetX, offsetY).
    template <class Widget>
    void clickWidget(const Widget& widget, float offsetX = 0.0f, float offsetY = 0.0f) {
        click(offsetX + widget.m_x + widget.m_width / 2.0f, offsetY + widget.m_y + widget.m_height / 2.0f);
    }
    // From the main menu without a kept game: New Game, then Start on the
    // level choice as it opens. The new game screen, or null if it never came.
    CGameScreen* startGameFromMenu();
    // Lets the opening hint of a first start show and clicks it away; false
    // if it did not go.
    bool dismissOpeningHint(CGameScreen& game);
    // The window loses or regains the keyboard focus (the game pauses while
    // it is in the background).
    void focus(bool gained);

    CApplication& app() const;
    CMainMenuScreen& menu() const;
    // The top screen or the input receiver as a game screen, or null.
    CGameScreen* gameScreen() const;
    CScreen* inputReceiver() const;
    bool quit() const { return m_quit; }
    // Frames stepped since start, by frame() and the input helpers alike.
    long long frameCount() const { return m_frames; }
    const std::string& folder() const { return m_folder; }

private:
    void pushMouse(Uint32 type, float x, float y);
    void pushWindowEvent(SDL_WindowEventID event);
    Uint32 windowId() const;

    std::string m_folder;
    std::string m_previousDir;
    CProgram m_program;
    bool m_quit = false;
    long long m_frames = 0;
};
