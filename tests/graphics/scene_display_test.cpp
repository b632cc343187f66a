// The graphics in the program's own window: a screen draws a texture, a
// sprite and text; the back buffer shows each where the 2D convention puts
// it, and full screen and back (a new rendering context each way) draws the
// same picture with every texture uploaded again.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>

#include "app/application.h"
#include "app/core/log.h"
#include "app/platform/platform_system.h"
#include "files/paths.h"
#include "files/resource_pack.h"
#include "font_picture.h"
#include "graphics/font.h"
#include "graphics/sheet_sprite.h"
#include "graphics/texture.h"
#include "picture_files.h"

namespace {

using Rgb = std::array<int, 3>;
// Exact values, with no tolerance: the scene uses only pure colours, so a blended, filtered or
// tinted pixel fails the comparison. Channels are int because colourAt widens the bytes it reads
// and drops alpha.
const Rgb kWhite{255, 255, 255};
const Rgb kRed{255, 0, 0};
const Rgb kGreen{0, 255, 0};
const Rgb kBlue{0, 0, 255};

// Over white: the 8 by 8 background picture at (100, 100) scaled to nothing
// else, the sheet sprite (green cell) centred on (400, 150), a red "!" with
// its lower-left corner at (100, 400) and an outlined one at (200, 400).
class SceneScreen : public CScreen {
public:
    // The 2D state lives in the rendering context, so the tests call this again after each change
    // between window and full screen. Without it the new context would draw with its default
    // matrices and the logical positions would no longer hold.
    void activate() override {
        CScreen::activate();
        CApplication::get()->setup2DState();
    }
    void draw() override {
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Everything is drawn at depth 0, so the order of the calls alone decides what ends up on
        // top.
        glDisable(GL_DEPTH_TEST);
        // The default texture mode multiplies by the current colour; white leaves the picture's
        // blue as it is in the file.
        glColor4f(1, 1, 1, 1);
        glEnable(GL_TEXTURE_2D);
        picture->bind();
        picture->drawAt(100, 100, 0);
        glDisable(GL_TEXTURE_2D);

        // The translation brings the sprite's centre to (400, 150), and the pop keeps that offset
        // out of the text positions below.
        glPushMatrix();
        glTranslatef(400, 150, 0);
        sprite->draw();
        glPopMatrix();

        font->drawText("!", 32, 100, 400, 0, 1, 0, 0, 1);
        font->drawOutlinedText("!", 32, 200, 400, 0, 1, 0, 0, 1);
    }

    // Borrowed from the fixture, which fills all three before it pushes the screen; draw uses them
    // without a null check.
    CTexture* picture = nullptr;
    CSprite* sprite = nullptr;
    CFont* font = nullptr;
};

// Each test gets its own window, context and textures. settle gives the window system time to
// carry out a change, and colourAt then draws and probes single points of the scene.
class SceneDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping or a failed ASSERT leaves SetUp early, but TearDown still runs; it tells from
        // the null app that there is nothing to release.
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
        // The last argument 0 keeps an audio driver that the environment has already chosen.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_TRUE(openLog((std::string(VELMORA_TEST_OUTPUT_DIR) + "/scene.log").c_str()));
        DataRoot data("scene_data");
        data.write("dat/back.tga", solidTga(8, 8, {0, 0, 255, 255}));
        data.write("dat/cells.tga", paintedTga(64, 32, [](int column, int) {
                       // Two 32-pixel cells side by side: columns 0 to 31 are frame 0 in red, 32
                       // to 63 are frame 1 in green. The test selects frame 1, so a sprite stuck
                       // on its first cell would show red.
                       return column < 32 ? Rgba{255, 0, 0, 255} : Rgba{0, 255, 0, 255};
                   }));
        data.write("dat/cells.spr", "file_name dat/cells.tga frames 2 groups 1");
        data.write("mui/font.tga", standardFontPicture());
        Paths::setRootDirectory(data.path());

        app = &ownedApp.emplace("main").object();
        // Window and graphics come before the loads below, because creating a texture needs a
        // current rendering context.
        ASSERT_TRUE(app->createWindow("Velmora", 100, 80, 800, 600));
        ASSERT_TRUE(app->initGraphics());
        app->setActive(true);

        picture = loadTexture(&pack, "dat/back.tga", false, false);
        sprite = loadSprite(&pack, "dat/cells.spr");
        sprite->m_upright = true;
        sprite->setFrame(1);
        fontTexture = loadTexture(&pack, "mui/font.tga", false, false);
        // The font picture is used twice: as the texture to draw with and as the file's bytes
        // handed to build.
        const CFileBlock fontFile = pack.getFile("mui/font.tga");
        ASSERT_TRUE(font.build(fontFile.bytes(), fontFile.size(), fontTexture.get()));
        screen.picture = picture.get();
        screen.sprite = sprite.get();
        screen.font = &font;
        app->pushScreen(&screen);
        // A condition that is true at once still runs six frames, one before the check and five
        // after it.
        settle([] { return true; });
    }

    void TearDown() override {
        if (app != nullptr) {
            // The textures go while their context still exists, so this has to stay ahead of
            // shutdownWindow. app points into ownedApp and is dangling once that is reset.
            sprite.reset();
            picture.reset();
            fontTexture.reset();
            app->shutdownWindow();
            ownedApp.reset();
        }
        Paths::setRootDirectory("");
    }

    // Pumps events and frames until done() holds, for about two seconds at most. A window manager
    // may resize in several steps, so the condition must still hold after five more frames; if it
    // does not, polling goes on until the time runs out.
    template <typename Done>
    bool settle(Done done) {
        const std::uint32_t start = Platform::millisecondClock();
        while (Platform::millisecondClock() - start < 2000) {
            app->processEvents();
            app->presentFrame();
            if (done()) {
                for (int i = 0; i < 5; ++i) {
                    app->processEvents();
                    app->presentFrame();
                    Platform::sleepMs(10);
                }
                if (done()) return true;
            }
            Platform::sleepMs(10);
        }
        return false;
    }

    // One frame drawn, the colour read at a logical position of the back buffer.
    Rgb colourAt(int x, int y) {
        app->window()->beginFrame();
        app->draw();
        glFinish();
        const PixelRect r = app->window()->surfaceRect();
        // Maps the 800 by 600 logical space onto the surface, adding 0.5 to hit the middle of a
        // unit. GL counts rows from the bottom, so y is turned over. On a 1600 by 1200 surface at
        // the origin, (103, 103) gives px 207 and py 1199 - 207 = 992.
        const int px = r.x + static_cast<int>((x + 0.5) * r.width / 800.0);
        const int py = r.y + r.height - 1 - static_cast<int>((y + 0.5) * r.height / 600.0);
        std::uint8_t pixel[4] = {};
        // Read before swapBuffers, since the back buffer's contents are undefined after a swap.
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(px, py, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        app->window()->swapBuffers();
        return {pixel[0], pixel[1], pixel[2]};
    }

    // Each colourAt call draws a fresh frame, so the checks do not depend on one another. The
    // points lie just inside and just outside each shape: the picture covers columns 100 to 107,
    // so 103 is blue while 97 and 110 are white.
    void expectScene(const char* when) {
        EXPECT_EQ(colourAt(103, 103), kBlue) << when << ": the picture";
        EXPECT_EQ(colourAt(97, 103), kWhite) << when;
        EXPECT_EQ(colourAt(110, 103), kWhite) << when << ": drawn at its own 8-pixel size";
        EXPECT_EQ(colourAt(400, 150), kGreen) << when << ": the sprite's second frame";
        // Centred on 400, a 32-pixel frame starts at 384; drawing the whole 64-pixel sheet would
        // cover 380 too.
        EXPECT_EQ(colourAt(380, 150), kWhite) << when << ": a 32-pixel frame";
        EXPECT_EQ(colourAt(111, 384), kRed) << when << ": the glyph";
        EXPECT_EQ(colourAt(111, 360), kWhite) << when << ": above the glyph";
        EXPECT_EQ(colourAt(125, 384), kWhite) << when << ": after the glyph";
        EXPECT_EQ(colourAt(211, 384), kRed) << when << ": the outlined glyph";
        // Just right of the ink: white beside the plain glyph, the outline's
        // dark edge beside the outlined one.
        EXPECT_EQ(colourAt(122, 384), kWhite) << when;
        const Rgb outline = colourAt(222, 384);
        EXPECT_LT(outline[0], 128) << when << ": the dark outline";
        EXPECT_LT(outline[1], 128) << when;
        EXPECT_EQ(colourAt(223, 384), kWhite) << when << ": the outline is one unit wide";
    }

    std::optional<CProgramApplication> ownedApp;
    CApplication* app = nullptr;
    CResourcePack pack;
    std::unique_ptr<CTexture> picture;
    std::unique_ptr<CSheetSprite> sprite;
    std::unique_ptr<CTexture> fontTexture;
    CFont font;
    SceneScreen screen;
};

TEST_F(SceneDisplay, TextureSpriteAndTextLandWhereTheyBelong) { expectScene("windowed"); }

TEST_F(SceneDisplay, FullScreenAndBackKeepsEveryTextureDrawing) {
    ASSERT_TRUE(app->setFullScreen(800, 600));
    const CPoint desktop = app->window()->desktopSize();
    // Full screen is awaited at the desktop's size, not at the 800 by 600 passed in; colourAt
    // scales through surfaceRect, so the same logical points still apply.
    EXPECT_TRUE(settle([&] {
        const CPoint size = app->window()->clientSize();
        return size.x == desktop.x && size.y == desktop.y;
    }));
    EXPECT_NE(picture->glName(), 0u);
    // Texture names belong to a context, so a name left over from the old one without a new upload
    // would not count as a texture here.
    EXPECT_TRUE(glIsTexture(picture->glName()));
    EXPECT_TRUE(glIsTexture(sprite->texture()->glName()));
    EXPECT_TRUE(glIsTexture(fontTexture->glName()));
    screen.activate();
    expectScene("full screen");

    ASSERT_TRUE(app->setWindowed());
    EXPECT_TRUE(settle([&] {
        const CPoint size = app->window()->clientSize();
        return size.x == 800 && size.y == 600;
    }));
    screen.activate();
    expectScene("windowed again");
}

}  // namespace
