/*
 * Runs the real program inside a test. The input helpers push SDL events into the queue and then
 * run a frame, whose processEvents call takes them in. frame() then steps the game by a fixed 16
 * ms and presents, so waits are counted in game time, not clock time. The constructor makes the
 * run's folder the process's current directory and the destructor goes back, so two runs must
 * follow one another, not overlap.
 */
#include "program_run.h"

#include <GL/gl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

#include "../ui/png_writer.h"
#include "app/application.h"
#include "files/paths.h"
#include "game/game_screen.h"
#include "game/rules/field.h"
#include "screens/level_select_window.h"
#include "screens/main_menu_screen.h"
#include "ui/button.h"

namespace fs = std::filesystem;

std::string ProgramRun::outputDir() { return std::string(VELMORA_TEST_OUTPUT_DIR) + "/e2e"; }

std::string ProgramRun::makeFolder(const std::string& name, bool withPack, bool withLevels) {
    const fs::path data(VELMORA_DATA_DIR);
    const fs::path folder = fs::temp_directory_path() / ("velmora-e2e-" + name + "-" + std::to_string(getpid()));
    // Removing a folder left under the same name deletes the links in it, not what they point to,
    // so the built data stays whole.
    fs::remove_all(folder);
    fs::create_directories(folder / "data");
    if (withPack) fs::create_symlink(data / "data" / "data.pk", folder / "data" / "data.pk");
    std::vector<std::string> loose = {"dat", "mui", "music", "wav"};
    // When this is left out, the test can make a real levels folder here; through a link its files
    // would land in the built data.
    if (withLevels) loose.push_back("levels");
    for (const std::string& sub : loose) fs::create_directory_symlink(data / sub, folder / sub);
    return folder.string();
}

ProgramRun::ProgramRun(const std::string& folder) : m_folder(folder) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("VELMORA_HEADLESS", "1", 0);
    fs::create_directories(outputDir());
    m_previousDir = fs::current_path().string();
    fs::current_path(folder);
    Paths::setRootDirectory("");
}

ProgramRun::~ProgramRun() {
    m_program.shutDown();
    fs::current_path(m_previousDir);
}

bool ProgramRun::start(const std::string& splashShot) {
    // Set before start() because the splash shows during it; the name is captured by copy, as the
    // hook may outlive the argument.
    if (!splashShot.empty()) m_program.setSplashShownHook([this, splashShot] { capture(splashShot); });
    if (!m_program.start()) return false;
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    frame();
    return true;
}

void ProgramRun::shutDown() { m_program.shutDown(); }

void ProgramRun::focus(bool gained) {
    pushWindowEvent(gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST);
    frame();
}

// Takes the first pair in the order of board.cells(), so the same board gives the same move. from
// and to are written only on success.
bool findBoardMove(const CField& board, CellPos& from, CellPos& to) {
    for (const CellPos& ball : board.cells()) {
        const CBall* b = board.ballAt(ball);
        if (!b || b->state() != CBall::Idle) continue;
        if (board.cellBackAt(ball.row, ball.col)->state() == CCellBack::Locked) continue;
        for (const CellPos& cell : board.cells()) {
            if (board.ballAt(cell)) continue;
            std::vector<CellPos> path;
            if (board.findPath(ball.row, ball.col, cell.row, cell.col, path)) {
                from = ball;
                to = cell;
                return true;
            }
        }
    }
    return false;
}

// Each wait gives up after 60 frames, 0.96 s of game time, and null comes back, so the result has
// to be checked before use.
CGameScreen* ProgramRun::startGameFromMenu() {
    CMainMenuScreen& mainMenu = menu();
    frames(5);
    clickWidget(*mainMenu.m_game_btn);
    if (!runUntil([&] { return inputReceiver() == mainMenu.levelSelectWindow(); }, 60)) return nullptr;
    frames(10);
    clickWidget(*mainMenu.levelSelectWindow()->m_ok_btn);
    if (!runUntil([&] { return gameScreen() != nullptr; }, 60)) return nullptr;
    return gameScreen();
}

// The click goes out whether or not a hint is up, and the answer is only whether hintCount()
// reached 0, so a game without a hint passes too.
bool ProgramRun::dismissOpeningHint(CGameScreen& game) {
    frames(30);
    click(400, 300);
    return runUntil([&] { return game.hintCount() == 0; }, 200);
}

// get() returns null after shutDown(), so nothing that goes through app() may be called then.
CApplication& ProgramRun::app() const { return *CApplication::get(); }
CMainMenuScreen& ProgramRun::menu() const { return *m_program.mainMenu(); }
CScreen* ProgramRun::inputReceiver() const { return app().inputReceiver(); }
CGameScreen* ProgramRun::gameScreen() const { return dynamic_cast<CGameScreen*>(app().topScreen()); }

bool ProgramRun::frame() {
    if (m_quit) return false;
    CApplication& application = app();
    if (!application.processEvents()) {
        m_quit = true;
        return false;
    }
    application.step(kFrameMs);
    application.presentFrame();
    ++m_frames;
    return true;
}

void ProgramRun::frames(int count) {
    for (int i = 0; i < count && frame(); ++i) {
    }
}

bool ProgramRun::runUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        if (!frame()) return done();
    }
    // This last check lets a condition met by the final frame count: with maxFrames 1, done() is
    // asked before and after that frame.
    return done();
}

ReadFrame ProgramRun::shot(const std::string& name) {
    CApplication& application = app();
    if (!application.processEvents()) {
        m_quit = true;
        return {};
    }
    application.step(kFrameMs);
    ++m_frames;
    return capture(name);
}

ReadFrame ProgramRun::capture(const std::string& name) {
    CApplication& application = app();
    CPlatformWindow* window = application.window();
    window->beginFrame();
    application.draw();
    glFinish();
    const CPoint size = window->clientSize();
    std::vector<std::uint8_t> bottomUp(static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 3);
    // Rows must be unpadded to fit the buffer: with the default alignment of 4, a width of 801
    // would take 2404 bytes a row instead of 2403 and run past its end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Read before the swap, since the back buffer's contents are undefined after it.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, size.x, size.y, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    window->swapBuffers();
    std::vector<std::uint8_t> topDown(bottomUp.size());
    const size_t row = static_cast<size_t>(size.x) * 3;
    // OpenGL's first row is the bottom one: at height 600, y = 0 copies source row 599.
    for (int y = 0; y < size.y; ++y)
        std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(size.y - 1 - y)), row,
                    topDown.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y)));
    writePng(outputDir() + "/" + name + ".png", size.x, size.y, topDown);
    return {size.x, size.y, std::move(topDown)};
}

Uint32 ProgramRun::windowId() const {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    return window ? SDL_GetWindowID(window) : 0;
}

void ProgramRun::pushWindowEvent(SDL_WindowEventID event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = windowId();
    e.window.event = static_cast<Uint8>(event);
    SDL_PushEvent(&e);
}

// Logical units to window pixels: in a window the client area is the logical
// screen; in full screen the screen sits in a letterbox of the drawable.
void ProgramRun::pushMouse(Uint32 type, float x, float y) {
    CPlatformWindow* window = app().window();
    const CPoint client = window->clientSize();
    const PixelRect box = window->surfaceRect();
    const float scaleX = static_cast<float>(box.width) / static_cast<float>(app().m_logicalWidth);
    const float scaleY = static_cast<float>(box.height) / static_cast<float>(app().m_logicalHeight);
    // box.y counts from the bottom, mouse positions from the top: a box 600 high at y 200 in a
    // client 900 high starts 100 from the top.
    const int boxTop = client.y - (box.y + box.height);
    // The added half aims at the middle of the logical unit before the cast cuts the fraction. At
    // scale 1.25, x = 3 gives 4.375 and so pixel 4; without it 3.75 would become pixel 3, which
    // begins inside unit 2.
    const int wx = box.x + static_cast<int>((x + 0.5f) * scaleX);
    const int wy = boxTop + static_cast<int>((y + 0.5f) * scaleY);
    // The real pointer goes there too, or the window system's own motion
    // events would report it wherever it was left.
    if (type == SDL_MOUSEMOTION) SDL_WarpMouseInWindow(SDL_GL_GetCurrentWindow(), wx, wy);
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.windowID = windowId();
        e.motion.x = wx;
        e.motion.y = wy;
    } else {
        e.button.windowID = windowId();
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = wx;
        e.button.y = wy;
    }
    SDL_PushEvent(&e);
}

void ProgramRun::move(float x, float y) {
    pushMouse(SDL_MOUSEMOTION, x, y);
    frame();
}

void ProgramRun::press(float x, float y) {
    pushMouse(SDL_MOUSEMOTION, x, y);
    pushMouse(SDL_MOUSEBUTTONDOWN, x, y);
    frame();
}

void ProgramRun::release(float x, float y) {
    pushMouse(SDL_MOUSEMOTION, x, y);
    pushMouse(SDL_MOUSEBUTTONUP, x, y);
    frame();
}

void ProgramRun::click(float x, float y) {
    // Press and release get a frame each, so the game steps once with the button down.
    press(x, y);
    release(x, y);
}

void ProgramRun::key(SDL_Keycode keyCode) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = windowId();
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = keyCode;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(keyCode);
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    SDL_PushEvent(&e);
    frame();
}

void ProgramRun::type(const std::string& text) {
    for (char c : text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = windowId();
        // The rest of the text is zeroed, so one byte makes a terminated string. Each byte is its
        // own event, so the text has to be ASCII; a longer UTF-8 character would be split.
        e.text.text[0] = c;
        SDL_PushEvent(&e);
        frame();
    }
}

void ProgramRun::pressCloseButton() {
    pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    frame();
}
