// A picture drawn through the canvas's drawQuad in a real window. Where the
// quad lands one texel to a pixel the canvas samples it the nearest way; the
// picture must still be the one linear filtering gives, and everywhere else
// (half a pixel off, stretched, texels off the pixel edges) the canvas must
// keep filtering linearly, or the sharp test picture shows it.
#include <gtest/gtest.h>
#include <GL/gl.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "gl_window.h"
#include "graphics/canvas.h"
#include "graphics/texture.h"
#include "image_builders.h"

namespace {

// Texels along each side of the test picture; a quad covering 32 by 32 window pixels with the full
// picture is therefore one texel to a pixel.
constexpr int kSide = 32;

// 32 by 32, every texel unlike its neighbours in colour and alpha, so any
// weighing of two texels changes the pixel.
std::string sharpPicture() {
    // The factors keep neighbours far apart: in red, one step across adds 53 and one step down
    // adds 32 * 53 = 1696, which is 160 modulo 256. Alpha runs from 96 to 255, so no texel
    // vanishes when blended.
    Bytes pixels;
    for (int row = 0; row < kSide; ++row) {
        for (int column = 0; column < kSide; ++column) {
            const int n = row * kSide + column;
            append(pixels, {static_cast<unsigned char>((n * 53) % 256), static_cast<unsigned char>((n * 97 + 31) % 256),
                            static_cast<unsigned char>((n * 29 + 7) % 256),
                            static_cast<unsigned char>(96 + (n * 71) % 160)});
        }
    }
    const std::string path = std::string(VELMORA_TEST_OUTPUT_DIR) + "/sharp_quad.tga";
    const Bytes file = tga(2, kSide, kSide, 32, pixels);
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the path is returned and the texture is loaded from it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
    return path;
}

// u0 and v0 belong to the left and top edges, u1 and v1 to the right and bottom. With v0 = 1 and
// v1 = 0 the picture is turned over.
struct Quad {
    float left, top, right, bottom;
    float u0, v0, u1, v1;
};

// The quad as the game drew it before the canvas chose a filter: linear.
void drawLinearly(const CTexture& texture, const Quad& q) {
    // No filter is set here; the picture is linear only because the texture's own filters are,
    // which the test asserts before it draws.
    glBindTexture(GL_TEXTURE_2D, texture.glName());
    glBegin(GL_TRIANGLE_STRIP);
    glTexCoord2f(q.u0, q.v0);
    glVertex3f(q.left, q.top, 0.0f);
    glTexCoord2f(q.u0, q.v1);
    glVertex3f(q.left, q.bottom, 0.0f);
    glTexCoord2f(q.u1, q.v0);
    glVertex3f(q.right, q.top, 0.0f);
    glTexCoord2f(q.u1, q.v1);
    glVertex3f(q.right, q.bottom, 0.0f);
    glEnd();
}

// Asks GL itself for the texture's current setting, and leaves the texture bound.
GLint filter(const CTexture& texture, GLenum which) {
    glBindTexture(GL_TEXTURE_2D, texture.glName());
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, which, &value);
    return value;
}

class CanvasQuadDisplay : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_window = std::make_unique<GlWindow>(); }
    static void TearDownTestSuite() { s_window.reset(); }
    void SetUp() override { ASSERT_TRUE(s_window->ok()) << SDL_GetError(); }
    void TearDown() override {
        canvas().setBlend(CanvasBlend::Off);
        canvas().setTexturing(false);
        if (s_window) s_window->setup2D();
    }
    static std::unique_ptr<GlWindow> s_window;
};
std::unique_ptr<GlWindow> CanvasQuadDisplay::s_window;

TEST_F(CanvasQuadDisplay, TexelForPixelQuadsAreSampledNearestWithTheLinearPicture) {
    enum class Transform { None, Moved, Doubled, Letterboxed };
    struct Case {
        const char* what;
        Transform transform;
        Quad quad;
        bool nearest;
    };
    // Nearest is expected only where texels and window pixels coincide. A part from 0.25 to 0.75
    // is 16 texels on 16 pixels, and 16 units doubled give 32 pixels for 32 texels. Stretching
    // puts 32 texels on 48 pixels, 0.3f / kSide shifts the picture by 0.3 of a texel, and a 720
    // wide viewport shrinks 32 units to 28.8 pixels.
    const Case cases[] = {
        {"texel for pixel, turned over as backgrounds are", Transform::None, {100, 100, 132, 132, 0, 1, 1, 0}, true},
        {"texel for pixel, upright", Transform::None, {300, 200, 332, 232, 0, 0, 1, 1}, true},
        {"a part of the picture", Transform::None, {50, 60, 66, 76, 0.25f, 0.5f, 0.75f, 1}, true},
        {"moved a whole number of pixels by the transform", Transform::Moved, {100, 100, 132, 132, 0, 1, 1, 0}, true},
        {"half the size under a doubling transform", Transform::Doubled, {100, 100, 116, 116, 0, 1, 1, 0}, true},
        {"half a pixel off across", Transform::None, {100.5f, 100, 132.5f, 132, 0, 1, 1, 0}, false},
        {"half a pixel off down", Transform::None, {100, 100.5f, 132, 132.5f, 0, 1, 1, 0}, false},
        {"stretched across", Transform::None, {100, 100, 148, 132, 0, 1, 1, 0}, false},
        {"texels off the pixel edges", Transform::None, {100, 100, 132, 132, 0.3f / kSide, 1, 1 + 0.3f / kSide, 0},
         false},
        {"a letterboxed window's scale", Transform::Letterboxed, {100, 100, 132, 132, 0, 1, 1, 0}, false},
    };
    CTexture texture(nullptr, sharpPicture(), false, false);
    ASSERT_EQ(texture.width(), kSide);
    ASSERT_EQ(filter(texture, GL_TEXTURE_MIN_FILTER), GL_LINEAR);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<unsigned char> pictures[2];
        unsigned long long sampledNearest = 0;
        // Round 0 draws the linear reference and round 1 goes through the canvas, with everything
        // else set up alike.
        for (int throughCanvas = 0; throughCanvas < 2; ++throughCanvas) {
            // Resets what the round before left, or its transform and viewport would carry over
            // into this one.
            s_window->setup2D();
            s_window->clear(0.2f, 0.1f, 0.3f);
            switch (c.transform) {
                case Transform::None: break;
                case Transform::Moved: canvas().translate(7.0f, -3.0f, 0.0f); break;
                case Transform::Doubled: canvas().scale(2.0f, 2.0f, 1.0f); break;
                // Only the viewport changes, not the canvas's transform, so the canvas has to take
                // the viewport into account to see that the quad is scaled.
                case Transform::Letterboxed: glViewport(40, 30, 720, 540); break;
            }
            canvas().setTexturing(true);
            canvas().setBlend(CanvasBlend::Alpha);
            if (throughCanvas == 1) {
                const unsigned long long before = quadsSampledNearest();
                const Quad& q = c.quad;
                canvas().drawQuad(&texture, q.left, q.top, q.right, q.bottom, 0.0f, q.u0, q.v0, q.u1, q.v1);
                sampledNearest = quadsSampledNearest() - before;
            } else {
                drawLinearly(texture, c.quad);
            }
            pictures[throughCanvas] = GlWindow::backBuffer();
            canvas().setBlend(CanvasBlend::Off);
            canvas().setTexturing(false);
        }
        EXPECT_EQ(sampledNearest, c.nearest ? 1u : 0u);
        // Compared byte for byte with no tolerance, so a single texel blended differently fails
        // the case.
        EXPECT_TRUE(pictures[0] == pictures[1]) << "the canvas changed the picture";
        // The filter is state of the texture object and outlives the draw call; left at nearest,
        // it would also spoil the linear reference of the next case.
        EXPECT_EQ(filter(texture, GL_TEXTURE_MIN_FILTER), GL_LINEAR) << "filters put back";
        EXPECT_EQ(filter(texture, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    }
}

}  // namespace
