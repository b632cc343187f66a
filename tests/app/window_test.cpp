// The application in a real window: drawing reaches the back buffer where the
// 2D convention puts it, full screen and back keeps drawing (textures come
// back through the context listeners) and restores the window, and events
// reach the input receiver as the codes and positions screens expect.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <SDL.h>
#include <SDL_syswm.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/graphics_context.h"
#include "app/input_codes.h"
#include "app/core/log.h"
#include "app/platform/platform_system.h"

namespace {

using Rgb = std::array<int, 3>;
const Rgb kRed{255, 0, 0};
const Rgb kBlue{0, 0, 255};
const Rgb kGreen{0, 255, 0};
const Rgb kWhite{255, 255, 255};
const Rgb kBlack{0, 0, 0};

// Corners go round the outline, as GL_QUADS needs. The texture coordinates are sent for the plain
// squares too, where they have no effect because texturing is off.
void quad(float left, float top, float right, float bottom) {
    glBegin(GL_QUADS);
    glTexCoord2f(0, 1);
    glVertex2f(left, top);
    glTexCoord2f(1, 1);
    glVertex2f(right, top);
    glTexCoord2f(1, 0);
    glVertex2f(right, bottom);
    glTexCoord2f(0, 0);
    glVertex2f(left, bottom);
    glEnd();
}

// Paints a red and a blue square and one textured square over white, and
// keeps a journal of the input it receives.
class PaintScreen : public CScreen {
public:
    void activate() override {
        CScreen::activate();
        CApplication::get()->setup2DState();
    }
    // The clear colour is not set here, so the white that expectPicture looks for comes from state
    // set up outside this method. While texture is 0 the third square is left out, and a lost
    // upload shows as white at (350, 350) instead of green.
    void draw() override {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_TEXTURE_2D);
        glColor3f(1, 0, 0);
        quad(100, 100, 200, 200);
        glColor3f(0, 0, 1);
        quad(600, 400, 700, 500);
        if (texture != 0) {
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, texture);
            glColor3f(1, 1, 1);
            quad(300, 300, 400, 400);
            glDisable(GL_TEXTURE_2D);
        }
    }
    // The equality test holds on a single frame, so one close request is posted per run; 0 in
    // quitAfterFrames turns this off. The count is the size of elapsed, so a test must clear that
    // list before it sets a limit.
    void update(float elapsedMs) override {
        CScreen::update(elapsedMs);
        elapsed.push_back(elapsedMs);
        if (quitAfterFrames > 0 && static_cast<int>(elapsed.size()) == quitAfterFrames)
            CApplication::get()->postCloseRequest();
    }
    void onKeyDown(int key) override { journal.push_back("key " + std::to_string(key)); }
    void onChar(int code, int) override { journal.push_back("char " + std::to_string(code)); }
    // The journal entry is written before the base class sees the event, so it exists whatever the
    // base returns. The base call must stay: dragging by the background is done there, not in this
    // class.
    bool onMouseMove(int x, int y, unsigned flags) override {
        journal.push_back("move " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(flags));
        return CScreen::onMouseMove(x, y, flags);
    }
    bool onLButtonDown(int x, int y, unsigned flags) override {
        journal.push_back("ldown " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(flags));
        return CScreen::onLButtonDown(x, y, flags);
    }
    bool onLButtonUp(int x, int y, unsigned flags) override {
        journal.push_back("lup " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(flags));
        return CScreen::onLButtonUp(x, y, flags);
    }
    // Only notes the request and does not pass it on, so Alt+F4 leaves the application running and
    // the test can go on.
    void onCloseRequest() override { journal.push_back("closeRequest"); }

    // Owned by the fixture: uploadTexture fills it in for each new context and dropTexture sets it
    // back to 0.
    GLuint texture = 0;
    int quitAfterFrames = 0;
    std::vector<float> elapsed;
    std::vector<std::string> journal;
};

// Gives each test a live application with one PaintScreen on it. The log is opened and the context
// listener added before the window exists, so the first context already counts: uploads is 1 when
// a test body starts, and its driver block is in the log.
class WindowTest : public ::testing::Test {
protected:
    static constexpr int kLeft = 120;
    static constexpr int kTop = 90;

    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
        // The last argument 0 keeps a driver already chosen in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // One log per test, named after it, so that countInLog does not count lines from other
        // tests.
        logPath = std::string(VELMORA_TEST_OUTPUT_DIR) + "/" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".log";
        ASSERT_TRUE(openLog(logPath.c_str()));
        // Both callbacks hold this, so the listener has to be removed before the fixture goes
        // away.
        listener = GraphicsContext::addListener([this] { dropTexture(); }, [this] { uploadTexture(); });
        // app points into ownedApp and is valid only until TearDown resets it.
        app = &ownedApp.emplace("main").object();
        ASSERT_TRUE(app->createWindow("Velmora", kLeft, kTop, 800, 600));
        ASSERT_TRUE(app->initGraphics());
        app->setActive(true);
        app->pushScreen(&screen);
        // Park the real pointer in the screen's far corner, away from every
        // test window, so that windows appearing under it (this test's or a
        // parallel one's) send no pointer events of their own.
        if (std::system("xdotool mousemove 4000 4000 >/dev/null 2>&1") != 0) {
            // without xdotool the pointer stays wherever it is
        }
        // A condition that is true at once still gives six rounds of events and frames, which lets
        // the window manager finish placing the new window.
        settle([] { return true; });
    }

    // Also runs after a skipped SetUp, when app is still null. The application is reset here and
    // not left to the destructors, because ownedApp is declared before screen and would otherwise
    // outlive the screen it was given. The listener goes last, so a release during shutdown still
    // reaches dropTexture.
    void TearDown() override {
        if (app != nullptr) {
            app->shutdownWindow();
            ownedApp.reset();
        }
        GraphicsContext::removeListener(listener);
    }

    // A 2x2 green texture, made again with every new context.
    void uploadTexture() {
        ++uploads;
        const std::uint8_t green[2 * 2 * 3] = {0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0};
        glGenTextures(1, &screen.texture);
        glBindTexture(GL_TEXTURE_2D, screen.texture);
        // The default minifying filter wants mipmaps. With only level 0 supplied the texture would
        // be incomplete, and the square would come out white.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // A row is 2 * 3 = 6 bytes. With the default alignment of 4, OpenGL would step 8 bytes per
        // row and read the second row from bytes 8 to 13, past the end of the 12-byte array.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, green);
    }
    void dropTexture() {
        ++releases;
        glDeleteTextures(1, &screen.texture);
        // Makes draw() skip the textured square until the next upload, so no name from the old
        // context is bound in the new one.
        screen.texture = 0;
    }

    // Handles events and shows frames until done() holds or two seconds pass
    // (the window manager applies size and position changes on its own time).
    template <typename Done>
    bool settle(Done done) {
        // The condition has to hold twice, with five frames between. If it lapses in that time,
        // reached goes back to false and the wait continues, so a size or position that is only
        // passed through does not count as settled.
        const std::uint32_t start = Platform::millisecondClock();
        bool reached = false;
        while (Platform::millisecondClock() - start < 2000) {
            app->processEvents();
            app->presentFrame();
            if (done()) {
                reached = true;
                // a few more frames so late configure events are seen too
                for (int i = 0; i < 5; ++i) {
                    app->processEvents();
                    app->presentFrame();
                    Platform::sleepMs(10);
                }
                if (done()) break;
                reached = false;
            }
            Platform::sleepMs(10);
        }
        // Picks up what arrived during the last sleep, so the caller's checks see the current
        // state.
        app->processEvents();
        return reached;
    }

    // Draws one frame and reads the colour at a logical position from the back
    // buffer (before presenting it; rows come bottom-up).
    Rgb colourAt(int logicalX, int logicalY) {
        // Adding 0.5 aims at the middle of the logical pixel. With a surface 1200 by 900 at the
        // origin, logical (150, 150) gives 150.5 * 1.5 = 225.75, so column 225, and row 900 - 1 -
        // 225 = 674 counted from the bottom.
        return readDrawable([&](const PixelRect& r) {
            return std::array<int, 2>{r.x + static_cast<int>((logicalX + 0.5) * r.width / 800.0),
                                      r.y + r.height - 1 - static_cast<int>((logicalY + 0.5) * r.height / 600.0)};
        });
    }

    template <typename Where>
    Rgb readDrawable(Where where) {
        // A new frame is drawn for every reading, because the back buffer's content is undefined
        // after a swap. For the same reason the pixel is read before swapBuffers. The callback
        // gets the surface rectangle and returns window coordinates with y counted from the
        // bottom.
        app->window()->beginFrame();
        app->draw();
        glFinish();
        const auto at = where(app->window()->surfaceRect());
        std::uint8_t pixel[4] = {};
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(at[0], at[1], 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        app->window()->swapBuffers();
        return {pixel[0], pixel[1], pixel[2]};
    }

    // The first points lie in the middle of the squares, so a picture upside down fails: red would
    // then be at y 400 to 500 and (150, 150) would be white. The pair (100, 100) and (99, 99) pins
    // the red corner to the exact pixel. Each check draws its own frame.
    void expectPicture(const char* when) {
        EXPECT_EQ(colourAt(150, 150), kRed) << when;
        EXPECT_EQ(colourAt(650, 450), kBlue) << when;
        EXPECT_EQ(colourAt(350, 350), kGreen) << when << ": the texture is back";
        EXPECT_EQ(colourAt(50, 550), kWhite) << when;
        EXPECT_EQ(colourAt(100, 100), kRed) << when << ": top-left corner of the square";
        EXPECT_EQ(colourAt(99, 99), kWhite) << when;
    }

    // Counts lines, not occurrences within a line. A log that cannot be opened gives 0.
    int countInLog(const std::string& what) {
        std::ifstream in(logPath);
        std::string line;
        int count = 0;
        while (std::getline(in, line))
            if (line.find(what) != std::string::npos) ++count;
        return count;
    }

    // SDL wants a pointer it may write to, hence the copy. It stores the event by value, so
    // callers may change and push the same variable again. A failed assertion leaves only this
    // helper, not the test that called it.
    void push(const SDL_Event& event) {
        SDL_Event copy = event;
        ASSERT_EQ(SDL_PushEvent(&copy), 1);
    }

    // Optional, so that the application is built only after the display check and the opening of
    // the log.
    std::optional<CProgramApplication> ownedApp;
    CApplication* app = nullptr;
    PaintScreen screen;
    std::string logPath;
    int listener = 0;
    int uploads = 0;
    int releases = 0;
};

TEST_F(WindowTest, DrawingLandsWhereTheLogicalCoordinatesSay) {
    EXPECT_EQ(app->clientWidth(), 800);
    EXPECT_EQ(app->clientHeight(), 600);
    expectPicture("windowed");
    EXPECT_EQ(countInLog("Vendor: "), 1);
    EXPECT_EQ(countInLog(std::string(51, '-')), 2);
}

TEST_F(WindowTest, FullScreenAndBackKeepsTheDrawingAndRestoresTheWindow) {
    const CPoint cornerBefore = app->window()->position();
    const CPoint desktop = app->window()->desktopSize();

    // The real window takes the size of the desktop while clientWidth() keeps the logical 800.
    // That is why the wait below looks at window()->clientSize() and not at the application's own
    // size.
    ASSERT_TRUE(app->setFullScreen(800, 600));
    EXPECT_TRUE(app->isFullScreen());
    EXPECT_EQ(app->clientWidth(), 800) << "screens keep thinking in 800 by 600";
    EXPECT_TRUE(settle([&] {
        const CPoint size = app->window()->clientSize();
        return size.x == desktop.x && size.y == desktop.y;
    })) << "the window covers the desktop";
    // The switch replaces the context: one release for the old one, and a second upload after the
    // one in SetUp.
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(uploads, 2);
    screen.activate();  // screens set up their 2D state again after a switch
    expectPicture("full screen");

    // The bars depend on the desktop's shape. On 1920 by 1080 with a picture 1440 wide from x 240,
    // the probe is at (120, 540), inside the left bar. A desktop of the picture's own proportions
    // has no bars, and neither branch runs.
    const PixelRect box = app->window()->surfaceRect();
    if (box.x > 0) {
        EXPECT_EQ(readDrawable([&](const PixelRect&) { return std::array<int, 2>{box.x / 2, box.y + box.height / 2}; }),
                  kBlack)
            << "side bar";
    } else if (box.y > 0) {
        EXPECT_EQ(readDrawable([&](const PixelRect&) { return std::array<int, 2>{box.x + box.width / 2, box.y / 2}; }),
                  kBlack)
            << "bar above or below";
    }

    // Mouse positions reach screens as if the window were 800 by 600.
    const double scale = static_cast<double>(box.width) / 800.0;
    const CPoint drawable = app->window()->clientSize();
    // surfaceRect() counts y from the bottom, mouse events count from the top, so the height of
    // the upper bar has to be worked out.
    const int boxTop = drawable.y - (box.y + box.height);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    // With a scale of 1.8 and the picture at x 240, this is 240 + 720 = 960, which must come back
    // as logical 400. Aiming at 400.5 keeps the rounding inside that pixel.
    motion.motion.x = box.x + static_cast<int>(400.5 * scale);
    motion.motion.y = boxTop + static_cast<int>(300.5 * scale);
    push(motion);
    app->processEvents();
    ASSERT_FALSE(screen.journal.empty());
    EXPECT_EQ(screen.journal.back(), "move 400,300 0");
    EXPECT_EQ(app->input().cursorPosition().x, 400);
    EXPECT_EQ(app->input().cursorPosition().y, 300);

    ASSERT_TRUE(app->setWindowed());
    EXPECT_FALSE(app->isFullScreen());
    // Position and size are awaited together, since the window manager may apply them at different
    // moments.
    EXPECT_TRUE(settle([&] {
        const CPoint size = app->window()->clientSize();
        const CPoint corner = app->window()->position();
        return size.x == 800 && size.y == 600 && corner.x == cornerBefore.x && corner.y == cornerBefore.y;
    }));
    const CPoint cornerAfter = app->window()->position();
    EXPECT_EQ(cornerAfter.x, cornerBefore.x);
    EXPECT_EQ(cornerAfter.y, cornerBefore.y);
    EXPECT_EQ(app->window()->clientSize().x, 800);
    EXPECT_EQ(app->window()->clientSize().y, 600);
    EXPECT_EQ(uploads, 3);
    screen.activate();
    expectPicture("windowed again");
    EXPECT_EQ(countInLog("Vendor: "), 3) << "one driver block per context";
}

// A window that starts in full screen was never framed by the window manager;
// leaving full screen must still put its client area where it was asked for.
TEST_F(WindowTest, AWindowOpenedInFullScreenLeavesItForTheGivenPlaceAndSize) {
    // Replaces the window from SetUp on the same application object; the screen stays on its
    // stack.
    app->shutdownWindow();
    ASSERT_TRUE(app->createWindow("Velmora", kLeft, kTop, 640, 480, true));
    ASSERT_TRUE(app->initGraphics());
    EXPECT_TRUE(app->isFullScreen());
    EXPECT_EQ(app->clientWidth(), 800) << "screens think in 800 by 600";
    EXPECT_EQ(app->clientHeight(), 600);
    EXPECT_EQ(app->windowedSize().x, 640) << "the size the window returns to";
    EXPECT_EQ(app->windowedSize().y, 480);
    const CPoint desktop = app->window()->desktopSize();
    EXPECT_TRUE(settle([&] {
        const CPoint size = app->window()->clientSize();
        return size.x == desktop.x && size.y == desktop.y;
    })) << "the window covers the desktop";
    screen.activate();
    expectPicture("opened in full screen");

    ASSERT_TRUE(app->setWindowed());
    EXPECT_FALSE(app->isFullScreen());
    // Back in the window the logical size is the 640 by 480 asked for, no longer the 800 by 600 of
    // full screen.
    EXPECT_EQ(app->clientWidth(), 640);
    EXPECT_EQ(app->clientHeight(), 480);
    EXPECT_TRUE(settle([&] {
        const CPoint size = app->window()->clientSize();
        const CPoint corner = app->window()->position();
        return size.x == 640 && size.y == 480 && corner.x == kLeft && corner.y == kTop;
    }));
    EXPECT_EQ(app->window()->position().x, kLeft);
    EXPECT_EQ(app->window()->position().y, kTop);
    EXPECT_EQ(app->window()->clientSize().x, 640);
    EXPECT_EQ(app->window()->clientSize().y, 480);
}

TEST_F(WindowTest, RefusedFullScreenWidthChangesNothing) {
    EXPECT_FALSE(app->setFullScreen(640, 480));
    EXPECT_FALSE(app->isFullScreen());
    // No release means the context was kept. The picture is therefore checked without another
    // activate(), as the 2D state must still be in place.
    EXPECT_EQ(releases, 0);
    expectPicture("after a refused switch");
}

// Letter keys arrive as capital codes, so v gives 86, while typed text arrives as code points: the
// bytes C3 A9 decode to 3 * 64 + 41 = 233. Escape gives a character as well as a key. The flags
// are 1 for the held left button and 8 for control, which goes down between press and release.
TEST_F(WindowTest, InjectedEventsArriveAsKeyCodesCharactersAndPositions) {
    screen.journal.clear();
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    push(key);
    key.key.keysym.sym = SDLK_v;
    push(key);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "a\xC3\xA9", sizeof text.text.text);
    push(text);
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 10;
    press.button.y = 20;
    push(press);
    SDL_Event control{};
    control.type = SDL_KEYDOWN;
    control.key.keysym.sym = SDLK_LCTRL;
    push(control);
    SDL_Event release = press;
    release.type = SDL_MOUSEBUTTONUP;
    release.button.x = 30;
    release.button.y = 40;
    push(release);
    app->processEvents();

    const std::vector<std::string> expected = {
        "key 27",  "char 27",  "key 86", "char 97", "char 233", "ldown 10,20 1",
        "key 17",  "lup 30,40 8",
    };
    std::vector<std::string> received;
    for (const auto& line : screen.journal)
        if (line.rfind("move ", 0) != 0) received.push_back(line);  // real pointer traffic aside
    EXPECT_EQ(received, expected);
    EXPECT_TRUE(app->isControlHeld());
    EXPECT_FALSE(app->isShiftHeld());
    EXPECT_EQ(app->input().cursorPosition().x, 30);
    EXPECT_EQ(app->input().cursorPosition().y, 40);
}

// Alt is pushed as an event of its own because SDL_PushEvent does not change SDL's keyboard state;
// the application has to learn of it from the queue.
TEST_F(WindowTest, AltF4AsksTheTopScreenAndTheCloseButtonEndsTheLoop) {
    SDL_Event alt{};
    alt.type = SDL_KEYDOWN;
    alt.key.keysym.sym = SDLK_LALT;
    push(alt);
    SDL_Event f4{};
    f4.type = SDL_KEYDOWN;
    f4.key.keysym.sym = SDLK_F4;
    push(f4);
    EXPECT_TRUE(app->processEvents());
    ASSERT_FALSE(screen.journal.empty());
    EXPECT_EQ(screen.journal.back(), "closeRequest");

    // The screen answers with a close request of its own: the loop ends with 0.
    screen.quitAfterFrames = 5;
    // Entries left from earlier frames would make the request come too early, or not at all once
    // the list is longer than 5, and run() would not return.
    screen.elapsed.clear();
    EXPECT_EQ(app->run(), 0);
    EXPECT_EQ(screen.elapsed.size(), 5u);
    for (float ms : screen.elapsed) EXPECT_LE(ms, 30.0f);
}

// Real input from the X server, not just events pushed into the queue.
TEST_F(WindowTest, XServerInputReachesTheScreen) {
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool missing";
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo fails unless the version is filled in first.
    SDL_VERSION(&info.version);
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(SDL_GetWindowWMInfo(window, &info));
    const auto id = static_cast<unsigned long>(info.info.x11.window);
    const std::string windowArg = std::to_string(id);
    // Activation needs help from the window manager; without it the plain focus command is tried.
    // The key press that follows goes to the focused window.
    ASSERT_EQ(std::system(("xdotool windowactivate --sync " + windowArg + " 2>/dev/null || xdotool windowfocus " +
                           windowArg).c_str()),
              0);
    ASSERT_EQ(std::system(("xdotool mousemove --window " + windowArg + " 250 260").c_str()), 0);
    ASSERT_EQ(std::system("xdotool key Return"), 0);
    // No events have been processed since the xdotool calls, so the move and the key are still to
    // come and clearing here does not lose them.
    screen.journal.clear();
    // The journal is searched from the start on each pass, because the move and the key may arrive
    // in different frames.
    settle([&] {
        bool moved = false, key = false;
        for (const auto& line : screen.journal) {
            moved = moved || line.rfind("move 250,260", 0) == 0;
            key = key || line == "key 13";
        }
        return moved && key;
    });
    EXPECT_NE(std::find(screen.journal.begin(), screen.journal.end(), "key 13"), screen.journal.end());
    EXPECT_EQ(app->input().cursorPosition().x, 250);
    EXPECT_EQ(app->input().cursorPosition().y, 260);
}

}  // namespace

namespace {

// The pointer goes from (10, 10) to (30, 25) with the button held, so the window must move by 20
// and 15. The first motion and the press share one place, which makes the press the start of the
// travel.
TEST_F(WindowTest, DraggingTheBackgroundMovesTheWindowByThePointersTravel) {
    screen.m_draggable = true;
    const CPoint before = app->window()->position();
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 10;
    motion.motion.y = 10;
    push(motion);
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 10;
    press.button.y = 10;
    push(press);
    motion.motion.x = 30;
    motion.motion.y = 25;
    push(motion);
    app->processEvents();
    EXPECT_TRUE(screen.m_dragging);
    const bool moved = settle([&] {
        const CPoint now = app->window()->position();
        return now.x == before.x + 20 && now.y == before.y + 15;
    });
    EXPECT_TRUE(moved) << "window at " << app->window()->position().x << "," << app->window()->position().y;

    SDL_Event release = press;
    release.type = SDL_MOUSEBUTTONUP;
    push(release);
    app->processEvents();
    EXPECT_FALSE(screen.m_dragging);
}

// In the background the loop sleeps on the event queue: the event that ends
// the wait must still reach the screens, and a close request still ends the
// loop.
TEST_F(WindowTest, ABackgroundWaitLeavesTheWakingEventForTheScreens) {
    // Empties the queue first; a leftover event would end the 20 ms wait that must find nothing.
    app->processEvents();
    screen.journal.clear();
    EXPECT_FALSE(app->window()->waitForEvent(20)) << "nothing came";
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 30;
    move.motion.y = 40;
    push(move);
    EXPECT_TRUE(app->window()->waitForEvent(1000));
    EXPECT_TRUE(app->window()->waitForEvent(1000)) << "waiting again finds it still there";
    app->processEvents();
    ASSERT_FALSE(screen.journal.empty());
    EXPECT_EQ(screen.journal.back(), "move 30,40 0");

    app->setActive(false);
    EXPECT_TRUE(app->inBackground());
    // Posted before run(), so the loop finds the request waiting and does not sleep on an empty
    // queue.
    app->postCloseRequest();
    EXPECT_EQ(app->run(), 0);
}

// In the background the loop draws the picture once and then only after an
// event, which may have uncovered or changed the window; back in front it
// draws every frame again.
TEST_F(WindowTest, ABackgroundWindowIsDrawnOnceAndThenOnlyAfterEvents) {
    // In the background frameWanted() uses up the pending frame when it answers true, so the
    // number and order of these calls are part of the test.
    app->processEvents();
    EXPECT_TRUE(app->frameWanted()) << "active";
    EXPECT_TRUE(app->frameWanted()) << "active, nothing happened";
    app->setActive(false);
    EXPECT_TRUE(app->frameWanted()) << "the first frame in the background";
    EXPECT_FALSE(app->frameWanted()) << "nothing happened since";
    EXPECT_FALSE(app->frameWanted()) << "still nothing";
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 10;
    move.motion.y = 20;
    push(move);
    app->processEvents();
    EXPECT_TRUE(app->frameWanted()) << "after an event";
    EXPECT_FALSE(app->frameWanted()) << "that event has been drawn";
    app->setActive(true);
    EXPECT_TRUE(app->frameWanted()) << "active again";
    EXPECT_TRUE(app->frameWanted()) << "active again, nothing happened";
}

TEST_F(WindowTest, MinimizingInFullScreenReturnsToAWindowAndRestoreReactivates) {
    ASSERT_TRUE(app->setFullScreen(800, 600));
    settle([] { return true; });
    int activations = 0;
    struct Counting : PaintScreen {
        int* count = nullptr;
        void activate() override {
            PaintScreen::activate();
            if (count != nullptr) ++*count;
        }
    } counting;
    counting.count = &activations;
    app->pushScreen(&counting);
    // Pushing the screen may activate it; from here only the restore is counted.
    activations = 0;

    app->minimize();
    EXPECT_FALSE(app->isFullScreen()) << "restoring must show the window, not the full screen";
    EXPECT_TRUE(app->isMinimized());
    settle([&] { return app->window()->isMinimized(); });
    // Restores through SDL and not through the application, which has to notice the change from
    // the events alone.
    SDL_RestoreWindow(SDL_GL_GetCurrentWindow());
    EXPECT_TRUE(settle([&] { return !app->isMinimized(); }));
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(app->window()->clientSize().x, 800);
}

}  // namespace

namespace {

TEST_F(WindowTest, PointerOverTheTitleBarGivesANegativeY) {
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool missing";
    const CRect outer = app->window()->outerRect();
    const CPoint corner = app->window()->position();
    if (corner.y - outer.top < 4) GTEST_SKIP() << "the window manager draws no title bar";
    SDL_RaiseWindow(SDL_GL_GetCurrentWindow());
    // Halfway between the frame's top and the client area. With the frame at y 70 and the client
    // area at 90 this is 80, so the expected cursor y is 80 - 90 = -10.
    const int titleY = (outer.top + corner.y) / 2;
    const int x = corner.x + 200;
    ASSERT_EQ(std::system(("xdotool mousemove " + std::to_string(corner.x + 100) + " " +
                           std::to_string(corner.y + 100)).c_str()), 0);
    // Starts from a known place inside the client area, so the negative y can only come from the
    // second move.
    settle([&] { return app->input().cursorPosition().x == 100; });
    ASSERT_EQ(std::system(("xdotool mousemove " + std::to_string(x) + " " + std::to_string(titleY)).c_str()), 0);
    EXPECT_TRUE(settle([&] { return app->input().cursorPosition().y < 0; }))
        << "cursor at " << app->input().cursorPosition().x << "," << app->input().cursorPosition().y;
    EXPECT_EQ(app->input().cursorPosition().x, 200);
    EXPECT_EQ(app->input().cursorPosition().y, titleY - corner.y);
}

}  // namespace

namespace {

TEST_F(WindowTest, ClipboardTextRoundTrips) {
    ASSERT_TRUE(Platform::setClipboardText("Velmora 42"));
    std::string text;
    ASSERT_TRUE(Platform::clipboardText(text));
    EXPECT_EQ(text, "Velmora 42");
}

}  // namespace

namespace {

TEST_F(WindowTest, WindowAtTheDesktopCornerComesBackCentred) {
    app->window()->moveTo(0, 0);
    settle([&] { return app->windowRect().left <= 0; });
    // Without this starting position the window would simply return to its old place, and the
    // centring would not be tested.
    ASSERT_LE(app->windowRect().left, 0);
    const CPoint desktop = app->window()->desktopSize();
    ASSERT_TRUE(app->setFullScreen(800, 600));
    settle([] { return true; });
    ASSERT_TRUE(app->setWindowed());
    // On a 1920 by 1080 desktop this is (560, 240).
    const CPoint centre{(desktop.x - 800) / 2, (desktop.y - 600) / 2};
    EXPECT_TRUE(settle([&] {
        const CPoint corner = app->window()->position();
        return corner.x == centre.x && corner.y == centre.y;
    })) << "window at " << app->window()->position().x << "," << app->window()->position().y;
}

}  // namespace
