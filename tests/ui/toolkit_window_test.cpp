// The interface toolkit in a real window: a dialog with a button, a check box,
// a slider and an edit box, built from a window description file and the
// interface resources of a small data folder written by the test, driven by
// injected window events. The frame is read back to check what is shown, and
// saved as a picture in the test output folder under "ui/".
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <SDL.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/config.h"
#include "app/input_codes.h"
#include "app/core/log.h"
#include "app/platform/platform_system.h"
#include "files/paths.h"
#include "files/resource_pack.h"
#include "font_picture.h"
#include "png_writer.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/cursor.h"
#include "ui/dialog.h"
#include "ui/dragon_flock.h"
#include "ui/edit_box.h"
#include "ui/interface_resources.h"
#include "ui/track_bar.h"
#include "ui/window_file.h"

namespace {

namespace fs = std::filesystem;
using Rgb = std::array<int, 3>;

// Band colours, bottom band (state 1) first.
const std::vector<Rgb> kButtonBands{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 0, 0}};
// Tests expect the first band when unchecked, the third when checked and the fourth when checked
// under the cursor.
const std::vector<Rgb> kCheckBands{{255, 255, 0}, {0, 255, 255}, {255, 0, 255}, {255, 128, 0}};
// The idle box shows the first band, the focused one the second.
const std::vector<Rgb> kEditBands{{0, 0, 128}, {128, 0, 0}};
const Rgb kKnob{0, 128, 0};
const Rgb kBack{200, 200, 200};
const Rgb kCursor{10, 200, 100};
const Rgb kDragon{200, 0, 200};
const Rgb kWhite{255, 255, 255};

// A 32-bit TGA of equal horizontal bands, rows from the bottom up.
Bytes bandedPicture(int width, int bandHeight, const std::vector<Rgb>& bands) {
    const int height = bandHeight * static_cast<int>(bands.size());
    // Type 2 is an uncompressed true-colour TGA, so the pixels can follow the header as plain
    // bytes.
    Bytes file = tgaHeader(2, width, height, 32);
    for (int row = 0; row < height; ++row) {
        // Integer division picks the band: with a band height of 32, rows 0 to 31 take the first
        // colour and row 32 starts the second.
        const Rgb& c = bands[static_cast<size_t>(row / bandHeight)];
        for (int x = 0; x < width; ++x) {
            // TGA stores a pixel as blue, green, red, alpha, hence the reversed order; alpha 255
            // makes it opaque.
            file.push_back(static_cast<unsigned char>(c[2]));
            file.push_back(static_cast<unsigned char>(c[1]));
            file.push_back(static_cast<unsigned char>(c[0]));
            file.push_back(255);
        }
    }
    return file;
}

// A dialog of the kind the menus open: dims the screen, draws its background,
// places its widgets from "mui/test_dlg.txt" and draws the cursor last.
class ToolkitDialog : public CDialog {
public:
    // The interface resources must be loaded before a dialog is built, as the pointer to them is
    // used unchecked and each widget is given its texture here. Widget coordinates from the layout
    // are relative to the dialog's corner at (200, 150).
    ToolkitDialog() {
        CInterfaceResources& res = *interfaceResources();
        m_x = 200.0f;
        m_y = 150.0f;
        m_z = 1.0f;
        const CPropertyFile layout = loadWindowFile("mui/test_dlg.txt");
        button = std::make_unique<CButton>(this, res.texture("m_ok_btn"));
        placeWidget(*button, layout, "m_ok_btn");
        checkBox = std::make_unique<CCheckBox>(this, res.texture("m_check_box"));
        placeWidget(*checkBox, layout, "m_sound_cb");
        trackBar = std::make_unique<CTrackBar>(this, res.texture("m_music_track_bar"));
        placeWidget(*trackBar, layout, "m_volume_track_bar");
        // A range of 64 over 128 units gives 2 units for each step of value, so value 32 puts the
        // knob's left edge 64 units along, at 200 + 20 + 64 = 284 on screen.
        trackBar->m_min = 0.0f;
        trackBar->m_max = 64.0f;
        trackBar->m_length = 128.0f;
        trackBar->m_value = 32.0f;
        editBox = std::make_unique<CEditBox>(this, res.font(), 20.0f, res.texture("m_enter_name_editbox"));
        // The layout gives the edit box an x and a y but no z, so the two numbers are read singly,
        // each falling back to 0.
        editBox->m_x = windowNumber(layout, "m_name_box.x", 0.0f);
        editBox->m_y = windowNumber(layout, "m_name_box.y", 0.0f);
        // These are plain pointers; the unique_ptr members own the widgets.
        m_children = {button.get(), checkBox.get(), trackBar.get(), editBox.get()};
    }

    // The slider's value is copied at the moment of the command, so a test can tell what the owner
    // could read then, not just what the slider holds later.
    void onCommand(CWidget* sender) override {
        CScreen::onCommand(sender);
        commands.push_back(sender);
        if (sender == trackBar.get()) valueAtCommand = trackBar->m_value;
    }
    void update(float elapsedMs) override {
        CDialog::update(elapsedMs);
        updateCursor(elapsedMs);
    }
    // The order makes the layers: the overlay dims what the screen below drew, the background and
    // widgets go over it, and the cursor covers them all. The translation is undone before the
    // widgets are drawn, so it applies to the background alone.
    void draw() override {
        drawOverlay(0.0f, 0.0f, 0.0f, 0.5f);
        glPushMatrix();
        glTranslatef(m_x, m_y, m_z);
        CTexture* back = interfaceResources()->texture("m_enter_name_dlg_back");
        glEnable(GL_TEXTURE_2D);
        back->bind();
        // White leaves the texture's colours unchanged; another current colour would tint the
        // background.
        glColor4f(1, 1, 1, 1);
        back->drawAt(0.0f, 0.0f, 0.0f);
        glPopMatrix();
        CDialog::draw();
        drawCursor();
    }

    std::unique_ptr<CButton> button;
    std::unique_ptr<CCheckBox> checkBox;
    std::unique_ptr<CTrackBar> trackBar;
    std::unique_ptr<CEditBox> editBox;
    std::vector<CWidget*> commands;
    // Outside the slider's range of 0 to 64, so -1 means no slider command has arrived yet.
    float valueAtCommand = -1.0f;
};

// The screen under the dialog: white, with the menu dragons.
class MenuScreen : public CScreen {
public:
    void activate() override {
        CScreen::activate();
        CApplication::get()->setup2DState();
    }
    // Depth testing is off while the dragons are drawn, so they cover one another in drawing order
    // and leave no depth values behind, and it is on again for the dialog drawn above.
    void draw() override {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        dragons.draw();
        glEnable(GL_DEPTH_TEST);
    }
    void update(float elapsedMs) override {
        CScreen::update(elapsedMs);
        dragons.update(elapsedMs);
    }
    // Collects the results in the order dialogs close; the tests expect 0 for Enter and 1 for
    // Escape.
    void onDialogClosed(int result, CScreen*) override { results.push_back(result); }

    CDragonFlock dragons;
    std::vector<int> results;
};

// Runs a real window for each test, with its own data folder and log named after the test. Events
// are pushed into the SDL queue and processed at once, and the outcome is read from widget state
// or from the pixels of a fresh frame.
class ToolkitWindowTest : public ::testing::Test {
protected:
    // The order matters: the data must be on disk before the resources load, textures need the
    // graphics context, and the dialog needs the loaded resources. A skip or a failed assertion
    // leaves the rest undone.
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
        // The last argument 0 keeps a driver already chosen in the environment; otherwise the
        // dummy driver lets the tests run without a sound device.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        m_output = fs::path(VELMORA_TEST_OUTPUT_DIR) / "ui";
        m_root = m_output / ("toolkit_" + name);
        // Files left by an earlier run would otherwise be found, which would spoil the test that
        // expects no data at all.
        fs::remove_all(m_root);
        fs::create_directories(m_root / "mui");
        Paths::setRootDirectory(m_root.string());
        ASSERT_TRUE(openLog((m_output / (name + ".log")).string().c_str()));
        if (withData()) writeData();

        // The optional owns the program; app is a plain pointer into it and must not be used after
        // ownedApp is reset.
        app = &ownedApp.emplace("main").object();
        ASSERT_TRUE(app->createWindow("Velmora", 100, 80, 800, 600));
        ASSERT_TRUE(app->initGraphics());
        app->setActive(true);
        resources = std::make_unique<CInterfaceResources>();
        resources->load();
        cursor.emplace();
        Platform::showSystemCursor(false);
        menu.dragons.create(CDragonFlock::Style::Lively);
        parkDragons();
        app->pushScreen(&menu);
        dialog = std::make_unique<ToolkitDialog>();
        app->pushDialog(dialog.get());
        // Lets the new window's own events, such as being shown or gaining focus, be handled
        // before a test injects its first one.
        for (int i = 0; i < 5; ++i) {
            app->processEvents();
            app->presentFrame();
        }
        mouseMove(700, 560);   // the drawn cursor away from every widget
        frame();
    }

    // GoogleTest calls this even when SetUp skipped, and app is then still null. Otherwise
    // whatever may hold textures goes first, while the graphics context exists, then the window,
    // then the program.
    void TearDown() override {
        if (app == nullptr) return;
        cursor.reset();
        Platform::showSystemCursor(true);
        dialog.reset();
        // The menu is a member of the fixture and outlives this method, so its flock is replaced
        // by an empty one before the resources go.
        menu.dragons = CDragonFlock();
        resources.reset();
        app->shutdownWindow();
        ownedApp.reset();
        Paths::setRootDirectory("");
        closeLog();
    }

    virtual bool withData() const { return true; }

    // Names are relative to the test's own root folder, and the "mui" folder must exist already,
    // since a stream creates no directories.
    void write(const std::string& name, const Bytes& bytes) {
        std::ofstream(m_root / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void write(const std::string& name, const std::string& text) { std::ofstream(m_root / name) << text; }

    // Image sizes fix the widget sizes: the button picture is 64 by 128 in four bands, which gives
    // a 64 by 32 button. The background of 400 by 300 covers (200, 150) to (600, 450) on screen,
    // and the dragon's 64 by 16 picture splits into four frames of 16 by 16.
    void writeData() {
        write("mui/font.tga", standardFontPicture());
        write("mui/button.tga", bandedPicture(64, 32, kButtonBands));
        write("mui/check.tga", bandedPicture(32, 32, kCheckBands));
        write("mui/knob.tga", bandedPicture(16, 24, {kKnob}));
        write("mui/edit.tga", bandedPicture(160, 32, kEditBands));
        write("mui/back.tga", bandedPicture(400, 300, {kBack}));
        write("mui/cursor.tga", bandedPicture(16, 16, {kCursor}));
        write("mui/dragon.tga", bandedPicture(64, 16, {kDragon}));
        write("mui/cursor.spr", "file_name mui/cursor.tga\nframes 1\ngroups 1\n");
        write("mui/dragon.spr", "file_name mui/dragon.tga\nframes 4\ngroups 1\n");
        // The table has no "m_back_btn" line, and the first test relies on that to see a known key
        // without a file. The trailing remark on the last line also checks that the reader copes
        // with one.
        write("mui/resourses.txt",
              "m_ok_btn mui/button.tga\n"
              "m_check_box mui/check.tga\n"
              "m_music_track_bar mui/knob.tga\n"
              "m_enter_name_editbox mui/edit.tga\n"
              "m_enter_name_dlg_back mui/back.tga  // the dialog's background\n");
        // The check box's y of 20.6 shows that fractions survive the reading.
        write("mui/test_dlg.txt",
              "m_ok_btn.x 20 m_ok_btn.y 20 m_ok_btn.z 1\n"
              "m_sound_cb.x 120 m_sound_cb.y 20.6 m_sound_cb.z 1\n"
              "m_volume_track_bar.x 20 m_volume_track_bar.y 100 m_volume_track_bar.z 1\n"
              "m_name_box.x 20 m_name_box.y 160\n");
    }

    // Every dragon far off screen and at rest, so only those a test places show.
    void parkDragons() {
        for (auto& flyer : menu.dragons.flyers()) {
            flyer->m_x = -1000.0f;
            flyer->m_y = -1000.0f;
        }
    }

    // --- events --------------------------------------------------------------
    void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1); }
    // The event carries the number of the current window, as a real one would, and is processed
    // before returning, so the caller can check the effect at once. The system's own pointer does
    // not move.
    void mouseMove(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        e.motion.x = x;
        e.motion.y = y;
        push(e);
        app->processEvents();
    }
    void mouseButton(int x, int y, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        push(e);
        app->processEvents();
    }
    void click(int x, int y) {
        mouseButton(x, y, true);
        mouseButton(x, y, false);
    }
    // The modifier field of the event stays 0, so a held Control or Shift can be known only from
    // its own key event.
    void key(SDL_Keycode sym, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = sym;
        push(e);
        app->processEvents();
    }
    void tap(SDL_Keycode sym) {
        key(sym, true);
        key(sym, false);
    }
    // The modifier goes down before the key and up after it, so it is held for the whole tap.
    void chord(SDL_Keycode modifier, SDL_Keycode sym) {
        key(modifier, true);
        tap(sym);
        key(modifier, false);
    }
    // Text arrives as an event separate from the key presses, so tap() alone types no letter. The
    // copy is cut to the event's fixed buffer, which suits the short strings used here.
    void typeText(const char* text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        SDL_strlcpy(e.text.text, text, sizeof(e.text.text));
        push(e);
        app->processEvents();
    }

    // --- the picture ---------------------------------------------------------
    // Draws one frame and reads it back from the back buffer, top row first.
    std::vector<std::uint8_t> frame() {
        app->window()->beginFrame();
        app->draw();
        glFinish();
        std::vector<std::uint8_t> bottomUp(800 * 600 * 3);
        glReadBuffer(GL_BACK);
        // Packs the rows without padding, as the index arithmetic below expects.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 800, 600, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
        app->window()->swapBuffers();
        std::vector<std::uint8_t> topDown(bottomUp.size());
        // OpenGL delivers the bottom row first, so row 0 of the result comes from row 599 of what
        // was read.
        for (int row = 0; row < 600; ++row)
            std::copy_n(bottomUp.begin() + (599 - row) * 800 * 3, 800 * 3, topDown.begin() + row * 800 * 3);
        return topDown;
    }
    // x must be 0 to 799 and y 0 to 599, as the index is not checked. Pixel (100, 100) starts at
    // byte (100 * 800 + 100) * 3 = 240300.
    static Rgb at(const std::vector<std::uint8_t>& picture, int x, int y) {
        const size_t i = (static_cast<size_t>(y) * 800 + x) * 3;
        return {picture[i], picture[i + 1], picture[i + 2]};
    }
    // Draws a whole new frame for each call, so it shows the state of this moment. Several checks
    // of one state are cheaper with a single frame() and at().
    Rgb colourAt(int x, int y) { return at(frame(), x, y); }
    // Compares channel by channel; the tolerance absorbs rounding in blending, where half of 255
    // may come out as 127 or 128.
    static bool near(const Rgb& a, const Rgb& b, int tolerance = 3) {
        for (int i = 0; i < 3; ++i)
            if (std::abs(a[i] - b[i]) > tolerance) return false;
        return true;
    }
    static std::string text(const Rgb& c) {
        return "(" + std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]) + ")";
    }
    void saveScreenshot(const std::string& name) {
        const auto picture = frame();
        EXPECT_TRUE(writePng((m_output / (name + ".png")).string(), 800, 600, picture));
    }

    // Widget positions on screen: the dialog at (200, 150) plus the file's.
    static constexpr int kButtonX = 252, kButtonY = 186;   // centre of (220,170)-(284,202)
    // From the layout: 200 + 120 = 320 and 150 + 20.6 = 170.6, plus half of the 32-unit box.
    static constexpr int kCheckX = 336, kCheckY = 186;     // centre of (320,170)-(352,202)
    // The place for value 32; the knob is 16 by 24, and its left edge is 64 units along a track
    // that starts at 220.
    static constexpr int kKnobX = 292, kKnobY = 262;       // centre of (284,250)-(300,274)
    static constexpr int kEditX = 300, kEditY = 326;       // inside (220,310)-(380,342)

    fs::path m_output;
    fs::path m_root;
    CMainPack pack;  // unopened: the loose files of m_root
    std::optional<CProgramApplication> ownedApp;
    // Null until SetUp has built the program, which is how TearDown recognises a skipped test.
    CApplication* app = nullptr;
    std::unique_ptr<CInterfaceResources> resources;
    std::optional<CProgramCursor> cursor;
    MenuScreen menu;
    std::unique_ptr<ToolkitDialog> dialog;
};

// The actual value is stored first because it may be a call to colourAt(), which would otherwise
// draw another frame for the message. A colour written with braces needs its own parentheses, or
// its commas would split the macro's arguments.
#define EXPECT_COLOUR(actual, expected, what)                                                       \
    do {                                                                                            \
        const Rgb seen = (actual);                                                                  \
        EXPECT_TRUE(near(seen, (expected))) << what << ": saw " << text(seen) << ", wanted " << text(expected); \
    } while (0)

TEST_F(ToolkitWindowTest, WidgetsTakeTheirSizesFromTheImagesAndShowTheirFirstBand) {
    EXPECT_EQ(resources->texture("m_ok_btn")->width(), 64);
    EXPECT_FLOAT_EQ(dialog->button->m_width, 64.0f);
    EXPECT_FLOAT_EQ(dialog->button->m_height, 32.0f);
    EXPECT_FLOAT_EQ(dialog->checkBox->m_y, 20.6f);
    EXPECT_FLOAT_EQ(dialog->trackBar->m_knobHeight, 24.0f);
    EXPECT_EQ(resources->texture("m_back_btn")->width(), 0) << "a key the table lacks names no file";
    EXPECT_EQ(resources->texture("m_no_such_key"), nullptr);
    ASSERT_NE(resources->font()->glyph('A'), nullptr);
    EXPECT_TRUE(resources->font()->glyph('A')->present);
    EXPECT_EQ(resources->dragonSprite()->frames(), 4);

    const auto picture = frame();
    EXPECT_COLOUR(at(picture, kButtonX, kButtonY), kButtonBands[0], "button, normal");
    EXPECT_COLOUR(at(picture, kCheckX, kCheckY), kCheckBands[0], "check box, unchecked");
    EXPECT_COLOUR(at(picture, kKnobX, kKnobY), kKnob, "slider knob at value 32");
    // The knob starts at x 284, so 278 must show the dialog's background; this pins down its left
    // side.
    EXPECT_COLOUR(at(picture, 278, kKnobY), kBack, "left of the knob");
    EXPECT_COLOUR(at(picture, kEditX, kEditY), kEditBands[0], "edit box, idle");
    EXPECT_COLOUR(at(picture, 500, 400), kBack, "dialog background");
    // The point lies outside the dialog's background, and black at half opacity turns 255 into
    // about 127.
    EXPECT_COLOUR(at(picture, 100, 100), (Rgb{127, 127, 127}), "white screen dimmed by the overlay");
    writePng((m_output / "toolkit_dialog_first_frame.png").string(), 800, 600, picture);
}

TEST_F(ToolkitWindowTest, ButtonCheckBoxAndSliderFollowTheMouse) {
    mouseMove(kButtonX, kButtonY);
    // The 16-unit cursor picture starts at the pointer and covers x 252 to 268, so the button's
    // colour is taken at 272, clear of it and still inside the button.
    EXPECT_COLOUR(colourAt(kButtonX + 20, kButtonY), kButtonBands[1], "button under the cursor");
    EXPECT_COLOUR(colourAt(kButtonX + 4, kButtonY + 4), kCursor, "the drawn cursor sits on the pointer");
    mouseButton(kButtonX, kButtonY, true);
    ASSERT_EQ(dialog->commands.size(), 1u);
    EXPECT_EQ(dialog->commands[0], dialog->button.get()) << "the button acts on the press";
    EXPECT_COLOUR(colourAt(kButtonX + 20, kButtonY), kButtonBands[2], "button pressed");
    mouseButton(kButtonX, kButtonY, false);
    EXPECT_EQ(dialog->commands.size(), 1u);
    EXPECT_COLOUR(colourAt(kButtonX + 20, kButtonY), kButtonBands[1], "button released under the cursor");

    mouseMove(kCheckX, kCheckY);
    EXPECT_COLOUR(colourAt(kButtonX, kButtonY), kButtonBands[0], "button after the cursor left");
    click(kCheckX, kCheckY);
    EXPECT_TRUE(dialog->checkBox->isChecked());
    // Taken to the left of the pointer, since the cursor picture extends to the right and down.
    EXPECT_COLOUR(colourAt(kCheckX - 10, kCheckY), kCheckBands[3], "checked under the cursor");
    mouseMove(600, 500);
    EXPECT_COLOUR(colourAt(kCheckX, kCheckY), kCheckBands[2], "checked");

    // The knob is dragged 40 units at 2 units for each step of value, so 32 becomes 52. The height
    // of 20 is far from the track and must not end the drag.
    mouseButton(kKnobX, kKnobY, true);
    mouseMove(kKnobX + 40, 20);   // the drag goes on far above the track
    EXPECT_EQ(dialog->valueAtCommand, -1.0f) << "the owner learns the value at the release";
    mouseButton(kKnobX + 40, 20, false);
    EXPECT_FLOAT_EQ(dialog->valueAtCommand, 52.0f);
    EXPECT_COLOUR(colourAt(kKnobX + 40, kKnobY), kKnob, "knob moved with the cursor");
    EXPECT_COLOUR(colourAt(kKnobX, kKnobY), kBack, "knob's old place");
    saveScreenshot("toolkit_dialog_after_mouse");
}

TEST_F(ToolkitWindowTest, EditBoxTypesAndPastesWithControlVAndShiftInsert) {
    CEditBox& box = *dialog->editBox;
    // Five bytes: x, tab, y and the two bytes of one accented letter. Pasted, they become "x y"
    // and two spaces.
    ASSERT_TRUE(Platform::setClipboardText("x\ty\xC3\xA9"));

    typeText("no");
    chord(SDLK_LCTRL, SDLK_v);
    EXPECT_EQ(box.text(), "") << "nothing reaches an edit box without focus";

    click(kEditX, kEditY);
    ASSERT_TRUE(box.isFocused());
    EXPECT_COLOUR(colourAt(kEditX + 60, kEditY + 10), kEditBands[1], "edit box focused");
    // The caret: 3 units wide at the text margin, as tall as the font size
    // (20 of the box's 32), in the text colour.
    box.m_caretShown = true;
    // The box starts at x 220 and the caret at 228, three units wide, so 232 is already past it.
    // Its 20 units are centred in the 32 of the box, from y 316 to 336, which leaves 313 above it.
    // Setting the caret's phase by hand keeps the blinking out of the check.
    auto picture = frame();
    EXPECT_COLOUR(at(picture, 228, kEditY), (Rgb{255, 255, 0}), "caret");
    EXPECT_COLOUR(at(picture, 228, 313), kEditBands[1], "above the caret");
    EXPECT_COLOUR(at(picture, 232, kEditY), kEditBands[1], "right of the caret");
    box.m_caretShown = false;
    EXPECT_COLOUR(colourAt(228, kEditY), kEditBands[1], "caret in its hidden phase");
    typeText("Ann");
    // The caret moves between the two n's, and Backspace removes the first. The paste then lands
    // at position 1, between "A" and "n".
    tap(SDLK_LEFT);
    tap(SDLK_BACKSPACE);
    EXPECT_EQ(box.text(), "An");
    tap(SDLK_v);
    EXPECT_EQ(box.text(), "An") << "V alone pastes nothing and types nothing";
    chord(SDLK_LCTRL, SDLK_v);
    EXPECT_EQ(box.text(), "Ax y  n") << "tab and the two bytes of the accented letter became spaces";
    tap(SDLK_END);
    // Seven characters are present, so three of the five pasted bytes fit.
    chord(SDLK_LSHIFT, SDLK_INSERT);
    EXPECT_EQ(box.text(), "Ax y  nx y") << "cut at the maximum length of 10";
    EXPECT_EQ(box.caret(), 10);
    saveScreenshot("toolkit_dialog_edit_box");

    click(10, 10);
    EXPECT_FALSE(box.isFocused());
}

// An edit box with the focus must not keep Enter from the dialog. The count and the result are
// read after a step, when the dialog is gone from the stack; the same object is then pushed again
// for Escape.
TEST_F(ToolkitWindowTest, EscapeAndEnterCloseTheDialogWithTheirResults) {
    dialog->editBox->setFocus(true);
    tap(SDLK_RETURN);
    app->step(16.0f);
    EXPECT_EQ(app->dialogCount(), 0u);
    EXPECT_EQ(menu.results, std::vector<int>({0}));

    app->pushDialog(dialog.get());
    tap(SDLK_ESCAPE);
    app->step(16.0f);
    EXPECT_EQ(app->dialogCount(), 0u);
    EXPECT_EQ(menu.results, std::vector<int>({0, 1}));
    EXPECT_COLOUR(colourAt(100, 100), kWhite, "no overlay once the dialog is gone");
}

// The dialog is closed first so that its overlay does not darken the colours. The dragon is placed
// after that step, and frame() only draws, so it stays where it is put.
TEST_F(ToolkitWindowTest, DragonsFlyWithADropShadowAndHideWithTheOption) {
    app->closeTop(true);
    app->step(16.0f);
    CFlyer& dragon = *menu.dragons.flyers()[0];
    dragon.m_x = 100.0f;
    dragon.m_y = 500.0f;
    dragon.m_heading = 0.0f;
    dragon.m_flightTimeMs = 5000.0f;
    // Flying: shadow offset (100 * 0.05 - 20, 500 * 0.05 - 15) = (-15, 10),
    // 16 by 16 units scaled by 1.1 around (85, 510).
    auto picture = frame();
    EXPECT_COLOUR(at(picture, 100, 500), kDragon, "dragon body");
    // The shadow reaches 8.8 units around (85, 510), which includes (80, 514), while the body ends
    // at x 92 on that side. White under 30% black is 255 * 0.7, about 178.
    EXPECT_COLOUR(at(picture, 80, 514), (Rgb{178, 178, 178}), "shadow: 30% black over white");
    EXPECT_COLOUR(at(picture, 100, 520), kWhite, "beside the dragon");
    saveScreenshot("toolkit_dragon");

    config().m_show_dragons = false;
    EXPECT_COLOUR(colourAt(100, 500), kWhite, "dragons hidden by the option");
    config().m_show_dragons = true;
}

// Needs a window system that lets a program move the pointer; where the position does not end up
// above the client area, the test is skipped.
TEST_F(ToolkitWindowTest, OverTheTopEdgeTheSystemCursorTakesOver) {
    ASSERT_TRUE(isDrawnCursorInUse());
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    int left = 0, top = 0;
    SDL_GetWindowPosition(window, &left, &top);
    // The pointer leaves the client area upwards: no more motion events come,
    // the position is asked of the window system.
    SDL_Event leave{};
    leave.type = SDL_WINDOWEVENT;
    leave.window.event = SDL_WINDOWEVENT_LEAVE;
    leave.window.windowID = SDL_GetWindowID(window);
    push(leave);
    SDL_WarpMouseGlobal(left + 300, top - 10);
    app->processEvents();
    const CPoint above = app->input().cursorPosition();
    if (above.y >= 0) GTEST_SKIP() << "the window system did not move the pointer";
    // A frame has to be drawn before the check, because the choice between the two cursors is
    // looked at after drawing, not right after the event.
    frame();
    EXPECT_FALSE(isDrawnCursorInUse());
    SDL_WarpMouseInWindow(window, 700, 560);   // the next test starts with the pointer inside
    mouseMove(700, 560);
    EXPECT_COLOUR(colourAt(700, 560), kCursor, "drawn again inside the client area");
    EXPECT_TRUE(isDrawnCursorInUse());
}

// Without any data: every image and sprite is missing, and still nothing fails.
class ToolkitWithoutDataTest : public ToolkitWindowTest {
protected:
    // SetUp calls this through the virtual function, so the root folder keeps an empty "mui"
    // folder and nothing else.
    bool withData() const override { return false; }
};

TEST_F(ToolkitWithoutDataTest, MissingResourcesGiveEmptyWidgetsAndAStillWorkingDialog) {
    EXPECT_FLOAT_EQ(dialog->button->m_width, 0.0f);
    EXPECT_FLOAT_EQ(dialog->button->m_x, 0.0f) << "a missing window file puts widgets at 0";
    // Either no glyph or one marked as not present is accepted for a font without a picture.
    EXPECT_FALSE(resources->font()->glyph('A') != nullptr && resources->font()->glyph('A')->present);
    const auto picture = frame();
    EXPECT_COLOUR(at(picture, 100, 100), (Rgb{127, 127, 127}), "the overlay still dims the screen");
    mouseMove(300, 300);
    click(300, 300);
    // The focus is given directly, since without a layout or an image the box has no known place
    // to click.
    dialog->editBox->setFocus(true);
    typeText("ok");
    EXPECT_EQ(dialog->editBox->text(), "ok");
    frame();
    tap(SDLK_ESCAPE);
    app->step(16.0f);
    EXPECT_EQ(menu.results, std::vector<int>({1}));
}

}  // namespace
