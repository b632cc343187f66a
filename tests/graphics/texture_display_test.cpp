/*
 * Writes small TGA and DDS pictures, loads them as textures in a real OpenGL window and checks
 * both the driver's state and the pixels drawn. CTexture keeps a static list of textures and a
 * record of the last one bound, so tests that call glBindTexture themselves must bring that record
 * back in line before relying on bind. A change of context runs in a fixed order: releaseAll,
 * destroy, create, reloadAll. The later tests cover textures that are read only at their first
 * use, and what such a change does to them.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <fstream>
#include <functional>
#include <memory>

#include "gl_window.h"
#include "graphics/texture.h"
#include "image_builders.h"
#include "test_log.h"

namespace {

using Rgb = std::array<int, 3>;
const Rgb kRed{255, 0, 0};
const Rgb kGreen{0, 255, 0};
const Rgb kBlue{0, 0, 255};
const Rgb kWhite{255, 255, 255};
const Rgb kBlack{0, 0, 0};

std::string writeFile(const std::string& name, const Bytes& bytes) {
    const std::string path = std::string(VELMORA_TEST_OUTPUT_DIR) + "/" + name;
    // Binary mode keeps bytes that look like line ends unchanged. The stream is a temporary, so
    // the file is flushed and closed at the end of this statement, before a caller opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path;
}

// 8 by 8, stored bottom row first: red top-left, green top-right, blue
// bottom-left, white bottom-right quadrant of the picture.
std::string quadrantPicture() {
    Bytes pixels;
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            // Row 0 is the bottom of the picture, so rows 4 to 7 are its top half: row 5, column 2
            // is red, and row 1, column 6 is white.
            const Rgb& c = row >= 4 ? (column < 4 ? kRed : kGreen) : (column < 4 ? kBlue : kWhite);
            // Pixels are stored as blue, green, red, alpha, hence the reversed channel order.
            append(pixels, {static_cast<unsigned char>(c[2]), static_cast<unsigned char>(c[1]),
                            static_cast<unsigned char>(c[0]), 255});
        }
    }
    return writeFile("quadrants.tga", tga(2, 8, 8, 32, pixels));
}

// 8 by 8 DXT1 in four solid red blocks (colour 0 = 565 red, every index 0),
// with a mip chain of 4, 2 and 1 pixels.
std::string redDxt1Picture(uint32_t mipCount) {
    DdsOptions options;
    options.width = 8;
    options.height = 8;
    options.fourCc = "DXT1";
    options.mipCount = mipCount;
    Bytes file = ddsHeader(options);
    // The first two bytes are little-endian 0xF800, all five red bits of a 565 colour. The last
    // four bytes are the indices, all 0, so every pixel takes colour 0.
    const Bytes red = {0x00, 0xF8, 0x00, 0x00, 0, 0, 0, 0};
    // A block covers 4 by 4 pixels, so the 8 by 8 level needs 4, and the levels of 4, 2 and 1
    // pixels take one whole block each. A count of 4 gives 7 blocks, a count of 1 gives 4.
    const int blocks = 4 + (mipCount > 1 ? 3 : 0);
    for (int i = 0; i < blocks; ++i) append(file, red);
    // The count is part of the name, so the pictures with and without a chain do not overwrite
    // each other.
    return writeFile("red" + std::to_string(mipCount) + ".dds", file);
}

GLint textureParameter(const CTexture& texture, GLenum parameter) {
    glBindTexture(GL_TEXTURE_2D, texture.glName());
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, parameter, &value);
    // Binds again what CTexture believes is bound. Otherwise a later bind of that texture could be
    // skipped while this one is still active.
    glBindTexture(GL_TEXTURE_2D, CTexture::lastBound());
    return value;
}

// Asks the driver rather than CTexture, so a wrong record in lastBound cannot hide itself.
GLint boundTexture() {
    GLint name = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
    return name;
}

// One window serves the whole suite, so a test that destroys the context has to create a new one
// for the tests after it. A window that failed to open stops each test in SetUp, before its body
// makes any OpenGL call.
class TextureDisplay : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_window = std::make_unique<GlWindow>(); }
    static void TearDownTestSuite() { s_window.reset(); }
    void SetUp() override {
        ASSERT_TRUE(s_window->ok()) << SDL_GetError();
        s_window->clear();
    }

    // Leaves blending and texturing switched off again, so tests that draw by hand start from a
    // known state. The blend function lets opaque texels replace the background.
    void drawWhole(CTexture& texture, float x, float y) {
        glEnable(GL_TEXTURE_2D);
        texture.bind();
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        texture.drawAt(x, y, 0.0f);
        glDisable(GL_BLEND);
        glDisable(GL_TEXTURE_2D);
    }

    static std::unique_ptr<GlWindow> s_window;
};
std::unique_ptr<GlWindow> TextureDisplay::s_window;

TEST_F(TextureDisplay, DrawAtShowsThePictureUprightAtItsOwnSize) {
    auto texture = loadTexture(nullptr, quadrantPicture(), false, false);
    EXPECT_EQ(texture->width(), 8);
    EXPECT_EQ(texture->height(), 8);
    EXPECT_EQ(texture->components(), 4);
    EXPECT_TRUE(glIsTexture(texture->glName()));
    drawWhole(*texture, 100, 50);
    // The picture covers x from 100 to 107 and y from 50 to 57. Each quadrant is read at a point
    // inside it, and x = 99 and x = 108 are the first columns outside.
    EXPECT_EQ(s_window->pixel(101, 51), kRed);
    EXPECT_EQ(s_window->pixel(106, 51), kGreen);
    EXPECT_EQ(s_window->pixel(101, 56), kBlue);
    EXPECT_EQ(s_window->pixel(106, 56), kWhite);
    EXPECT_EQ(s_window->pixel(99, 51), kBlack);
    EXPECT_EQ(s_window->pixel(108, 56), kBlack);
}

TEST_F(TextureDisplay, WrapFlagChoosesRepeatOrClamp) {
    auto clamped = loadTexture(nullptr, quadrantPicture(), false, false);
    auto repeated = loadTexture(nullptr, quadrantPicture(), true, false);
    EXPECT_EQ(textureParameter(*clamped, GL_TEXTURE_WRAP_S), GL_CLAMP);
    EXPECT_EQ(textureParameter(*clamped, GL_TEXTURE_WRAP_T), GL_CLAMP);
    EXPECT_EQ(textureParameter(*repeated, GL_TEXTURE_WRAP_S), GL_REPEAT);
    // Sampling past the right edge: the clamped picture repeats its edge texel,
    // the repeating one starts over from the left.
    for (CTexture* texture : {clamped.get(), repeated.get()}) {
        // Both textures are drawn in the same place, so the first result must be wiped before the
        // second is read.
        s_window->clear();
        glEnable(GL_TEXTURE_2D);
        texture->bind();
        glBegin(GL_TRIANGLE_STRIP);
        // The top of the screen gets t = 1 because the picture's top row is stored last. The strip
        // is 32 pixels wide for s from 0 to 2, so one copy of the picture takes 16 pixels.
        glTexCoord2f(0.0f, 1.0f);
        glVertex2f(0, 0);
        glTexCoord2f(0.0f, 0.0f);
        glVertex2f(0, 16);
        glTexCoord2f(2.0f, 1.0f);
        glVertex2f(32, 0);
        glTexCoord2f(2.0f, 0.0f);
        glVertex2f(32, 16);
        glEnd();
        glDisable(GL_TEXTURE_2D);
        EXPECT_EQ(s_window->pixel(13, 2), kGreen);
        // The centre of pixel 18 has s = 18.5 / 16, about 1.16. Repeating, that is 0.16, in the
        // red left half; pixel 29 comes to 0.84, green again.
        const Rgb pastEdge = s_window->pixel(18, 2);
        if (texture->wrap()) {
            EXPECT_EQ(pastEdge, kRed);
            EXPECT_EQ(s_window->pixel(29, 2), kGreen);
        } else {
            // Clamped: the edge texel (green), filtered against the border.
            EXPECT_EQ(pastEdge[0], 0);
            // GL_CLAMP stops s at 1, halfway between the edge texel and the border, so green may
            // fall to about 128. The limit of 100 admits that as well as the full 255.
            EXPECT_GT(pastEdge[1], 100);
        }
    }
}

// Linear minifying samples level 0 alone, so no chain is built that would
// never be seen.
TEST_F(TextureDisplay, MipmappedPictureWithoutStoredLevelsKeepsLevelZeroAndLinearSampling) {
    auto texture = loadTexture(nullptr, quadrantPicture(), false, true);
    EXPECT_EQ(textureParameter(*texture, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    // Bound again by hand because textureParameter has just restored the earlier binding, and the
    // level queries read whatever is bound.
    glBindTexture(GL_TEXTURE_2D, texture->glName());
    GLint levelWidth = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &levelWidth);
    EXPECT_EQ(levelWidth, 8);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &levelWidth);
    // A width of 0 means that no image was ever defined for level 1.
    EXPECT_EQ(levelWidth, 0);
    s_window->clear();
    drawWhole(*texture, 100, 50);
    EXPECT_EQ(s_window->pixel(101, 51), kRed);
}

TEST_F(TextureDisplay, CompressedPictureUploadsWithItsStoredLevels) {
    auto mipmapped = loadTexture(nullptr, redDxt1Picture(4), false, true);
    EXPECT_EQ(textureParameter(*mipmapped, GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
    glBindTexture(GL_TEXTURE_2D, mipmapped->glName());
    GLint compressed = 0;
    // Tells whether the driver holds the level in compressed form, which the colour on the screen
    // could not show.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_COMPRESSED_ARB, &compressed);
    EXPECT_TRUE(compressed);
    GLint lastLevelWidth = 0;
    // The levels are 8, 4, 2 and 1 pixels wide, so level 3 is the last of the chain.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 3, GL_TEXTURE_WIDTH, &lastLevelWidth);
    EXPECT_EQ(lastLevelWidth, 1);
    CTexture::releaseAll();   // forget the raw binds above
    // Uploads the textures afresh, so the draw below also checks that a compressed picture
    // survives a release and reload.
    CTexture::reloadAll();
    drawWhole(*mipmapped, 10, 10);
    EXPECT_EQ(s_window->pixel(13, 13), kRed);

    // Without the mipmapped flag the stored levels are not uploaded, so the
    // picture must still be sampled (and drawn) from level 0 alone.
    auto single = loadTexture(nullptr, redDxt1Picture(4), false, false);
    // A mipmap filter with levels missing makes a texture incomplete, and OpenGL then draws as if
    // texturing were off. The red pixel below rules that out.
    EXPECT_EQ(textureParameter(*single, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    s_window->clear();
    drawWhole(*single, 10, 10);
    EXPECT_EQ(s_window->pixel(13, 13), kRed);
}

TEST_F(TextureDisplay, CompressedUploadFindsItsEntryPointWithoutARegisteredResolver) {
    GlExtensions::setProcResolver(nullptr);
    auto texture = loadTexture(nullptr, redDxt1Picture(1), false, false);
    // Put back straight after the load, so only that upload runs without a resolver; the reload
    // below and the later tests have it again.
    GlExtensions::setProcResolver(SDL_GL_GetProcAddress);
    glBindTexture(GL_TEXTURE_2D, texture->glName());
    GLint compressed = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_COMPRESSED_ARB, &compressed);
    EXPECT_TRUE(compressed);
    CTexture::releaseAll();
    CTexture::reloadAll();
    drawWhole(*texture, 10, 10);
    EXPECT_EQ(s_window->pixel(13, 13), kRed);
}

TEST_F(TextureDisplay, BindSkipsOnlyWhenTheSameTextureIsBound) {
    auto first = loadTexture(nullptr, quadrantPicture(), false, false);
    first->bind();
    EXPECT_EQ(CTexture::lastBound(), first->glName());
    // Loading binds the new texture; the cache must not claim the old one.
    auto second = loadTexture(nullptr, quadrantPicture(), false, false);
    // The first texture was the last one bound through bind, but loading the second has changed
    // the binding since. If the record still named the first, this call would be skipped and the
    // check below would fail.
    first->bind();
    EXPECT_EQ(boundTexture(), static_cast<GLint>(first->glName()));
    second->bind();
    EXPECT_EQ(boundTexture(), static_cast<GLint>(second->glName()));
}

TEST_F(TextureDisplay, UnreadablePictureDrawsNothing) {
    TestLog log("texture_unreadable");
    // Thirty bytes of the value 7 do not make a readable picture. The load still returns an
    // object, of width 0, and logs the failure once.
    auto missing = loadTexture(nullptr, writeFile("broken.tga", Bytes(30, 7)), false, false);
    EXPECT_EQ(missing->width(), 0);
    EXPECT_EQ(log.linesMentioning("broken.tga").size(), 1u);
    // On blue, a square drawn in white or black would show at once.
    s_window->clear(0, 0, 1);
    glEnable(GL_TEXTURE_2D);
    missing->bind();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBegin(GL_TRIANGLE_STRIP);
    // The corners are fixed, so the square covers (5, 5) whatever size the texture reports. Blue
    // there means that the bound texture added nothing.
    glVertex2f(0, 0);
    glVertex2f(0, 10);
    glVertex2f(10, 0);
    glVertex2f(10, 10);
    glEnd();
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    EXPECT_EQ(s_window->pixel(5, 5), kBlue);
}

TEST_F(TextureDisplay, ListKeepsConstructionOrderAndForgetsDestroyedTextures) {
    // Counted first because the list may already hold other textures; the new ones are then found
    // by their offset from this count.
    const size_t before = CTexture::textureList().size();
    auto a = loadTexture(nullptr, quadrantPicture(), false, false);
    auto b = loadTexture(nullptr, quadrantPicture(), false, false);
    auto c = loadTexture(nullptr, quadrantPicture(), false, false);
    ASSERT_EQ(CTexture::textureList().size(), before + 3);
    b.reset();
    const auto& list = CTexture::textureList();
    ASSERT_EQ(list.size(), before + 2);
    EXPECT_EQ(list[before], a.get());
    // Removing b closes the gap, so c moves from before + 2 to before + 1 and the order is kept.
    EXPECT_EQ(list[before + 1], c.get());
}

TEST_F(TextureDisplay, NewContextGetsEveryTextureBack) {
    auto a = loadTexture(nullptr, quadrantPicture(), false, false);
    auto b = loadTexture(nullptr, redDxt1Picture(1), false, false);
    a->bind();
    // Must come while the old context still exists, since its objects can only be deleted there.
    // The names fall to 0, but the CTexture objects stay in the list for reloadAll.
    CTexture::releaseAll();
    EXPECT_EQ(a->glName(), 0u);
    EXPECT_EQ(b->glName(), 0u);
    EXPECT_EQ(CTexture::lastBound(), 0u);
    EXPECT_EQ(a->width(), 8);   // the size survives the release

    s_window->destroyContext();
    ASSERT_TRUE(s_window->createContext());
    CTexture::reloadAll();
    EXPECT_NE(a->glName(), 0u);
    EXPECT_TRUE(glIsTexture(a->glName()));
    EXPECT_TRUE(glIsTexture(b->glName()));
    // The uploads bind textures of their own, so the record must not name any of them afterwards;
    // the next bind then really reaches the driver.
    EXPECT_EQ(CTexture::lastBound(), 0u);

    s_window->clear();
    drawWhole(*a, 100, 50);
    drawWhole(*b, 200, 50);
    EXPECT_EQ(s_window->pixel(101, 51), kRed);
    EXPECT_EQ(s_window->pixel(106, 56), kWhite);
    EXPECT_EQ(s_window->pixel(203, 53), kRed);
}

}  // namespace

namespace {

// A texture waiting for its first use is read and uploaded by whichever use
// comes first, and not before.
TEST_F(TextureDisplay, TextureOnFirstUseUploadsAtItsFirstUse) {
    // Pairs one way of using a texture with a label that is printed when a check fails.
    struct Case {
        const char* use;
        std::function<void(CTexture&)> firstUse;
    };
    const Case cases[] = {
        {"bind", [](CTexture& t) { t.bind(); }},
        {"width", [](CTexture& t) { EXPECT_EQ(t.width(), 8); }},
        {"height", [](CTexture& t) { EXPECT_EQ(t.height(), 8); }},
        {"drawn whole", [this](CTexture& t) { drawWhole(t, 100, 50); }},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh texture, because a first use can happen only once.
        auto texture = textureOnFirstUse(nullptr, quadrantPicture(), false, false);
        EXPECT_FALSE(texture->isUploaded()) << c.use;
        EXPECT_EQ(texture->glName(), 0u) << c.use;
        c.firstUse(*texture);
        EXPECT_TRUE(texture->isUploaded()) << c.use;
        EXPECT_TRUE(glIsTexture(texture->glName())) << c.use;
        s_window->clear();
        // Whatever the first use was, even a mere size query, the texture must then draw the full
        // picture.
        drawWhole(*texture, 100, 50);
        EXPECT_EQ(s_window->pixel(101, 51), kRed) << c.use;
        EXPECT_EQ(s_window->pixel(106, 56), kWhite) << c.use;
    }
}

// An unloaded texture gives its object back and is read again at its next
// use; a new context meanwhile leaves it waiting.
TEST_F(TextureDisplay, UnloadedTextureIsReadAgainAtItsNextUse) {
    auto texture = textureOnFirstUse(nullptr, quadrantPicture(), false, false);
    texture->bind();
    // Saved because glName returns 0 after the unload, while the check needs the old object's
    // name.
    const unsigned firstName = texture->glName();
    ASSERT_TRUE(glIsTexture(firstName));
    texture->unload();
    EXPECT_FALSE(texture->isUploaded());
    EXPECT_EQ(texture->glName(), 0u);
    EXPECT_FALSE(glIsTexture(firstName)) << "the object is deleted";
    // The usual change of context, run while the texture is unloaded: it is still in the list, but
    // reloadAll must pass over it.
    CTexture::releaseAll();
    s_window->destroyContext();
    ASSERT_TRUE(s_window->createContext());
    CTexture::reloadAll();
    EXPECT_FALSE(texture->isUploaded()) << "a new context does not read it back";
    EXPECT_EQ(texture->width(), 8) << "a size query reads it again";
    EXPECT_TRUE(texture->isUploaded());
    s_window->clear();
    drawWhole(*texture, 100, 50);
    EXPECT_EQ(s_window->pixel(101, 51), kRed);
    EXPECT_EQ(s_window->pixel(106, 56), kWhite);
}

// A new context brings back what was in use; what was never used stays
// waiting, and still shows when it is used at last.
TEST_F(TextureDisplay, NewContextLeavesUnusedTexturesWaiting) {
    auto used = textureOnFirstUse(nullptr, quadrantPicture(), false, false);
    auto unused = textureOnFirstUse(nullptr, quadrantPicture(), false, false);
    // This bind is the only difference between the two textures, and it decides which of them
    // reloadAll brings back.
    used->bind();
    CTexture::releaseAll();
    s_window->destroyContext();
    ASSERT_TRUE(s_window->createContext());
    CTexture::reloadAll();
    EXPECT_TRUE(glIsTexture(used->glName()));
    EXPECT_FALSE(unused->isUploaded());
    EXPECT_EQ(unused->glName(), 0u);
    s_window->clear();
    // The first use comes only in the new context, so the picture is read and uploaded there for
    // the first time.
    drawWhole(*unused, 200, 50);
    EXPECT_EQ(s_window->pixel(201, 51), kRed);
}

}  // namespace
