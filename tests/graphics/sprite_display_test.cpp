/*
 * Builds sprites from small sheet and sequence descriptions, draws them in a real OpenGL window
 * and reads pixels back, so cell choice, mirroring, blending and picture ownership are judged by
 * what shows. The window and the folder of generated files are static and shared by the tests,
 * while each test gets its own resource pack. SetUp selects the folder and clears the window
 * before a test body loads anything. Drawing and reading back use the same coordinates, with y
 * growing downwards. Texture list counts taken before and after a step show which sprite owns a
 * picture.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <memory>

#include "files/paths.h"
#include "files/resource_pack.h"
#include "gl_window.h"
#include "graphics/sequence_sprite.h"
#include "graphics/sheet_sprite.h"
#include "picture_files.h"
#include "test_log.h"

namespace {

using Rgb = std::array<int, 3>;
const Rgba kRed{255, 0, 0, 255};
const Rgba kDarkRed{128, 0, 0, 255};
const Rgba kGreen{0, 255, 0, 255};
const Rgba kBlue{0, 0, 255, 255};
const Rgba kWhite{255, 255, 255, 255};
// The colour channels are zero as well as the alpha, so these texels come out black when drawn
// without blending.
const Rgba kClear{0, 0, 0, 0};

// Drops the alpha, since pixels read back from the window have three channels only.
Rgb rgb(const Rgba& c) { return {c[0], c[1], c[2]}; }

// 64 by 64, two frames by two groups of 32-pixel cells. Group 0 (the bottom
// strip): frame 0 red over dark red, frame 1 green; group 1: blue, and white
// with a clear right half.
Rgba sheetColour(int column, int row) {
    const bool right = column >= 32;
    if (row < 32) {
        if (right) return kGreen;
        // Rows count from the bottom of the picture: row 20 is red and row 5 dark red, so a
        // vertical flip of this cell is visible.
        return row >= 16 ? kRed : kDarkRed;
    }
    if (!right) return kBlue;
    // This cell spans columns 32 to 63, so 48 is its middle: column 40 is white, column 50 clear.
    return column >= 48 ? kClear : kWhite;
}

class SpriteDisplay : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_window = std::make_unique<GlWindow>();
        s_data = std::make_unique<DataRoot>("sprite_data");
        s_data->write("dat/sheet.tga", paintedTga(64, 64, sheetColour));
        s_data->write("dat/wide.tga", solidTga(256, 64, kWhite));
        s_data->write("dat/one.tga", solidTga(16, 8, kRed));
        s_data->write("dat/two.tga", solidTga(16, 8, kGreen));
        s_data->write("dat/three.tga", solidTga(4, 4, kBlue));
        s_data->write("dat/sheet.spr", "file_name dat/sheet.tga\ngroups 2\nframes 2\n");
        // Same keys as above but on one line and with a quoted name, so both ways of writing a
        // description are read. 256 by 64 pixels in 8 by 2 cells gives cells of 32 by 32.
        s_data->write("dat/wide.spr", "file_name \"dat/wide.tga\" tex_wrap 1 tex_dynamic 1 groups 2 frames 8");
        s_data->write("dat/whole.spr", "file_name dat/one.tga");
        s_data->write("dat/noframes.spr", "file_name dat/sheet.tga groups 2 frames 0");
        s_data->write("dat/nogroups.spr", "file_name dat/sheet.tga groups 0 frames 3");
        // Picture elements may be called frame or f, and the spaces around dat/two.tga must not
        // become part of the file name.
        s_data->write("dat/seq.xml",
                      "<sprite texWrap=\"1\">\n"
                      "  <group><frame>dat/one.tga</frame><frame> dat/two.tga </frame></group>\n"
                      "  <group><f>dat/three.tga</f><f>dat/one.tga</f><f>dat/two.tga</f></group>\n"
                      "</sprite>\n");
        s_data->write("dat/nogroup.xml", "<sprite></sprite>");
        // The second group is good, yet the empty first one is enough to make the whole sprite
        // empty.
        s_data->write("dat/noframe.xml", "<sprite><group></group><group><f>dat/one.tga</f></group></sprite>");
        // The f element is never closed, so this is not well-formed XML.
        s_data->write("dat/broken.xml", "<sprite><group><f>dat/one.tga</group>");
    }
    static void TearDownTestSuite() {
        s_window.reset();
        // The root directory is set through a static call and would otherwise still point at this
        // suite's folder when later suites run.
        Paths::setRootDirectory("");
    }
    void SetUp() override {
        ASSERT_TRUE(s_window->ok()) << SDL_GetError();
        Paths::setRootDirectory(s_data->path());
        s_window->clear();
    }

    // Draws the sprite centred on (x, y) of the logical screen.
    static void drawAt(CSprite& sprite, float x, float y, bool additive = false) {
        // The saved matrix keeps translations from adding up: without it a draw at x = 200 after
        // one at x = 100 would land at 300.
        glPushMatrix();
        glTranslatef(x, y, 0.0f);
        if (additive) sprite.drawAdditive();
        else sprite.draw();
        glPopMatrix();
    }
    static Rgb pixel(int x, int y) { return s_window->pixel(x, y); }

    // A fixture member outlives the local sprites of a test body, so the pack is still there while
    // they are destroyed.
    CResourcePack pack;
    static std::unique_ptr<GlWindow> s_window;
    static std::unique_ptr<DataRoot> s_data;
};
std::unique_ptr<GlWindow> SpriteDisplay::s_window;
std::unique_ptr<DataRoot> SpriteDisplay::s_data;

TEST_F(SpriteDisplay, SheetCellsDivideThePicture) {
    auto sprite = loadSprite(&pack, "dat/wide.spr");
    EXPECT_EQ(sprite->groups(), 2);
    EXPECT_EQ(sprite->frames(), 8);
    EXPECT_FLOAT_EQ(sprite->frameWidth(), 32.0f);
    EXPECT_FLOAT_EQ(sprite->frameHeight(), 32.0f);
    EXPECT_TRUE(sprite->ownsPictures());
    ASSERT_NE(sprite->texture(), nullptr);
    EXPECT_TRUE(sprite->texture()->wrap());
    EXPECT_TRUE(sprite->texture()->mipmapped());
    // Frame 3 of group 1: s runs from 3 * 32 / 256 = 0.375 to 4 * 32 / 256 = 0.5, and t from 32 /
    // 64 = 0.5 to 1.
    const auto cell = sprite->cell(3, 1);
    EXPECT_FLOAT_EQ(cell.s0, 0.375f);
    EXPECT_FLOAT_EQ(cell.s1, 0.5f);
    EXPECT_FLOAT_EQ(cell.t0, 0.5f);
    EXPECT_FLOAT_EQ(cell.t1, 1.0f);

    // A description without groups, frames or tex_wrap means one cell covering the whole picture,
    // not repeated.
    auto whole = loadSprite(&pack, "dat/whole.spr");
    EXPECT_EQ(whole->groups(), 1);
    EXPECT_EQ(whole->frames(), 1);
    EXPECT_FLOAT_EQ(whole->frameWidth(), 16.0f);
    EXPECT_FALSE(whole->texture()->wrap());
}

TEST_F(SpriteDisplay, UprightShowsGroupZeroFromTheBottomStripTheRightWayUp) {
    auto sprite = loadSprite(&pack, "dat/sheet.spr");
    sprite->m_upright = true;
    drawAt(*sprite, 100, 100);   // frame 0, group 0: red over dark red
    // The cell covers y from 84 to 115, so 92 lies in its upper half and 108 in its lower half.
    EXPECT_EQ(pixel(100, 92), rgb(kRed));
    EXPECT_EQ(pixel(100, 108), rgb(kDarkRed));
    EXPECT_EQ(pixel(83, 100), (Rgb{0, 0, 0}));   // 32 wide: 84 to 115

    sprite->m_upright = false;   // mirrored vertically
    // There is no clear between these draws, so each one goes to its own place, clear of the
    // earlier cells.
    drawAt(*sprite, 200, 100);
    EXPECT_EQ(pixel(200, 92), rgb(kDarkRed));
    EXPECT_EQ(pixel(200, 108), rgb(kRed));

    sprite->setFrame(1);
    drawAt(*sprite, 300, 100);
    EXPECT_EQ(pixel(300, 100), rgb(kGreen));
    sprite->setGroup(1);
    sprite->setFrame(0);
    drawAt(*sprite, 400, 100);
    EXPECT_EQ(pixel(400, 100), rgb(kBlue));
}

TEST_F(SpriteDisplay, BlendingShowsWhatIsBehindClearTexels) {
    auto sprite = loadSprite(&pack, "dat/sheet.spr");
    sprite->setGroup(1);
    sprite->setFrame(1);   // white, right half clear
    // A blue background tells a clear texel that was blended (blue) from one that was written as
    // it is (black).
    s_window->clear(0, 0, 1);
    drawAt(*sprite, 100, 100);
    EXPECT_EQ(pixel(92, 100), rgb(kWhite));
    EXPECT_EQ(pixel(108, 100), (Rgb{0, 0, 0})) << "without blending the clear texels are drawn black";
    sprite->setBlend(true);
    drawAt(*sprite, 200, 100);
    EXPECT_EQ(pixel(192, 100), rgb(kWhite));
    EXPECT_EQ(pixel(208, 100), rgb(kBlue));

    // Half red reads back as about 128. Adding green must give (128, 255, 0), while a draw that
    // replaced the background would leave red at 0.
    s_window->clear(0.5f, 0, 0);
    sprite->setGroup(0);
    sprite->setFrame(1);   // green
    drawAt(*sprite, 100, 300, true);
    const Rgb added = pixel(100, 300);
    EXPECT_NEAR(added[0], 128, 2);
    EXPECT_EQ(added[1], 255);

    sprite->m_visible = false;
    // The sprite is still an opaque green cell, so drawing it would bring red down to 0; about 128
    // means nothing was drawn.
    drawAt(*sprite, 300, 300);
    EXPECT_NEAR(pixel(300, 300)[0], 128, 2);
}

TEST_F(SpriteDisplay, SheetWithoutFramesOrGroupsIsAnEmptySprite) {
    for (const char* name : {"dat/noframes.spr", "dat/nogroups.spr"}) {
        TestLog log("sprite_empty_sheet");
        const size_t texturesBefore = CTexture::textureList().size();
        auto sprite = loadSprite(&pack, name);
        EXPECT_EQ(sprite->texture(), nullptr) << name;
        // The count must not move: a refused sheet may not leave a texture behind in the list.
        EXPECT_EQ(CTexture::textureList().size(), texturesBefore) << name;
        EXPECT_EQ(sprite->frames(), 0);
        EXPECT_EQ(sprite->groups(), 0);
        EXPECT_EQ(log.linesMentioning(name).size(), 1u) << name;
        // With no frames and no groups there is nothing to advance or select, and group 1 does not
        // exist; these calls and both draws must still get through without touching the screen.
        sprite->update(500.0f);
        sprite->setGroup(1);
        s_window->clear();
        drawAt(*sprite, 100, 100);
        drawAt(*sprite, 100, 100, true);
        EXPECT_EQ(pixel(100, 100), (Rgb{0, 0, 0})) << name;
    }
}

TEST_F(SpriteDisplay, CopiesShareThePrototypesTexture) {
    auto prototype = loadSprite(&pack, "dat/sheet.spr");
    // Kept as a number because the prototype is gone by the time the last check needs it.
    const unsigned glName = prototype->texture()->glName();
    {
        CSheetSprite copy(*prototype);
        EXPECT_EQ(copy.texture(), prototype->texture());
        EXPECT_FALSE(copy.ownsPictures());
        EXPECT_TRUE(copy.name().empty());
        // Orientation and frame are set on the copy alone; only the texture is shared.
        copy.m_upright = true;
        copy.setFrame(1);
        drawAt(copy, 100, 100);
        EXPECT_EQ(pixel(100, 100), rgb(kGreen));
    }
    EXPECT_TRUE(glIsTexture(glName)) << "destroying a copy keeps the picture";
    // Counted after the copy is gone, so the drop by one below belongs to the prototype's own
    // texture.
    const size_t texturesBefore = CTexture::textureList().size();
    prototype.reset();
    EXPECT_FALSE(glIsTexture(glName));
    EXPECT_EQ(CTexture::textureList().size(), texturesBefore - 1);
}

TEST_F(SpriteDisplay, SequenceDescriptionGivesGroupsOfPictures) {
    auto sprite = loadSequenceSprite(&pack, "dat/seq.xml");
    EXPECT_EQ(sprite->groups(), 2);
    // The frame count is that of the current group: 2 here, and 3 once group 1 is chosen below.
    EXPECT_EQ(sprite->frames(), 2);
    EXPECT_FLOAT_EQ(sprite->frameWidth(), 16.0f);
    EXPECT_FLOAT_EQ(sprite->frameHeight(), 8.0f);
    ASSERT_EQ(sprite->pictures().size(), 2u);
    // texWrap stands on the root element and reaches the pictures of the second group too.
    EXPECT_TRUE(sprite->pictures()[1][0]->wrap());
    EXPECT_FALSE(sprite->pictures()[1][0]->mipmapped());

    drawAt(*sprite, 100, 100);
    EXPECT_EQ(pixel(100, 100), rgb(kRed));
    sprite->setFrame(1);
    drawAt(*sprite, 200, 100);
    EXPECT_EQ(pixel(200, 100), rgb(kGreen));
    // A width of 16 centred on 200 covers x from 192 to 207, so 209 is just outside.
    EXPECT_EQ(pixel(209, 100), (Rgb{0, 0, 0})) << "frame size is the first picture's";

    sprite->setGroup(1);
    EXPECT_EQ(sprite->frames(), 3);
    sprite->setFrame(0);
    drawAt(*sprite, 300, 100);
    EXPECT_EQ(pixel(300, 100), rgb(kBlue));

    CSequenceSprite copy(*sprite);
    // The copy takes over group 1 from the original: frame 2 exists only there and is dat/two.tga,
    // the green picture.
    copy.setFrame(2);
    drawAt(copy, 400, 100);
    EXPECT_EQ(pixel(400, 100), rgb(kGreen));
}

TEST_F(SpriteDisplay, SequenceWithoutFramesOrThatDoesNotParseIsEmpty) {
    // In order: no group at all, one empty group beside a good one, XML that does not parse, and a
    // file that was never written.
    for (const char* name : {"dat/nogroup.xml", "dat/noframe.xml", "dat/broken.xml", "dat/missing.xml"}) {
        TestLog log("sprite_empty_sequence");
        auto sprite = loadSequenceSprite(&pack, name);
        EXPECT_EQ(sprite->groups(), 0) << name;
        EXPECT_EQ(sprite->frames(), 0) << name;
        EXPECT_FALSE(sprite->ownsPictures()) << name;
        EXPECT_GE(log.linesMentioning(name).size(), 1u) << name;
        sprite->setGroup(1);
        sprite->update(100.0f);
        s_window->clear();
        drawAt(*sprite, 100, 100);
        EXPECT_EQ(pixel(100, 100), (Rgb{0, 0, 0})) << name;
    }
}

TEST_F(SpriteDisplay, ReleaseThenLoadReplacesThePictures) {
    auto sprite = loadSprite(&pack, "dat/sheet.spr");
    const size_t texturesBefore = CTexture::textureList().size();
    sprite->release();
    EXPECT_EQ(sprite->texture(), nullptr);
    // The earlier count included the sheet's texture, so release must take exactly one off the
    // list.
    EXPECT_EQ(CTexture::textureList().size(), texturesBefore - 1);
    const CFileBlock description = pack.getFile("dat/whole.spr");
    // load takes the bytes of a description, not its name, and fills the same sprite object again.
    EXPECT_TRUE(sprite->load(&pack, description.bytes(), description.size()));
    EXPECT_FLOAT_EQ(sprite->frameWidth(), 16.0f);
    // Back to the earlier count: one texture went and one came, so the sheet's picture was not
    // kept beside the new one.
    EXPECT_EQ(CTexture::textureList().size(), texturesBefore);
}

}  // namespace
