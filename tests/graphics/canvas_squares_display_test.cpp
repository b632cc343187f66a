// Squares of a texture drawn through the canvas in a real window: where the
// canvas sends them as points, the picture must be the one the quads give
// (the way it always draws them when points are not allowed), and squares
// that points cannot show (over the viewport's edge, under a turned or
// stretched transform, untextured) must still come out as quads.
#include <gtest/gtest.h>
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "gl_window.h"
#include "graphics/canvas.h"

namespace {

struct Box {
    int x, y, width, height;
};

enum class Transform { Plain, ScaledAndMoved, Turned, Stretched };

// A 32 by 32 sheet of two by two cells: each cell a different colour
// ramping across and down, alpha ramping too, so a wrong cell, a flipped
// cell or a shifted texel shows.
GLuint makeSheet() {
    constexpr int kSize = 32;
    std::vector<unsigned char> texels(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const int cell = (y / 16) * 2 + x / 16;
            const int across = (x % 16) * 16;
            const int down = (y % 16) * 16;
            unsigned char* t = &texels[(static_cast<size_t>(y) * kSize + x) * 4];
            t[0] = static_cast<unsigned char>(cell == 0 || cell == 3 ? across : 255 - down);
            t[1] = static_cast<unsigned char>(cell == 1 || cell == 3 ? down : across / 2);
            t[2] = static_cast<unsigned char>(cell == 2 ? 255 - across : down / 2 + 60);
            t[3] = static_cast<unsigned char>(std::min(255, 40 + across / 2 + down / 2));
        }
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    return texture;
}

// Window pixels from logical ones under the transforms where squares go as
// points (below): x' = scale * x + moveX, y' = moveY - scale * y.
struct WindowMapping {
    float scale, moveX, moveY;
};
constexpr WindowMapping kPointMappings[] = {
    {1.0f, 0.0f, 600.0f},   // plain
    {1.5f, 5.0f, 597.0f},   // scaled and moved
    {0.9f, 40.0f, 570.0f},  // letterboxed
};

// Whether every edge of the square stays clear of the pixel centres under
// every mapping. Where an edge passes within rounding of a centre, the
// rounding of the corners (quads) or of the centre (points) alone decides
// whether that row of the square is drawn: both are right.
bool edgesClearOfPixelCentres(const CanvasSquare& q) {
    constexpr float kClear = 1.0f / 32.0f;
    const float half = q.side / 2.0f;
    for (const WindowMapping& m : kPointMappings) {
        for (const float edge : {m.scale * (q.x - half) + m.moveX, m.scale * (q.x + half) + m.moveX,
                                 m.moveY - m.scale * (q.y - half), m.moveY - m.scale * (q.y + half)}) {
            const float fromCentre = edge - 0.5f;
            if (std::fabs(fromCentre - std::round(fromCentre)) < kClear) return false;
        }
    }
    return true;
}

// Squares well inside the 800 by 600 surface, of many sizes at fractional
// places, each one cell (some upside down, as upright sprites are) in its
// own colour; then kEdgeSquares reaching over the surface's edges.
constexpr size_t kEdgeSquares = 4;
std::vector<CanvasSquare> makeSquares() {
    std::vector<CanvasSquare> squares;
    for (int i = 0; squares.size() < 60; ++i) {
        CanvasSquare q;
        q.x = 50.0f + static_cast<float>((i * 37) % 450) + 0.173f + 0.0391f * static_cast<float>(i % 20);
        q.y = 50.0f + static_cast<float>((i * 53) % 330) + 0.217f + 0.0277f * static_cast<float>(i % 30);
        q.side = 2.0f + 0.513f * static_cast<float>(i % 37);
        if (!edgesClearOfPixelCentres(q)) continue;
        const float s0 = 0.5f * static_cast<float>(i % 2);
        const float t0 = 0.5f * static_cast<float>((i / 2) % 2);
        const bool flipped = i % 3 == 0;
        q.u0 = s0;
        q.u1 = s0 + 0.5f;
        q.v0 = flipped ? t0 + 0.5f : t0;
        q.v1 = flipped ? t0 : t0 + 0.5f;
        q.r = 1.0f - 0.01f * static_cast<float>(i % 60);
        q.g = 0.3f + 0.01f * static_cast<float>(i % 60);
        q.b = 0.8f;
        q.a = 0.2f + 0.013f * static_cast<float>(i % 60);
        squares.push_back(q);
    }
    for (const auto& at : {std::pair<float, float>{1.1f, 200.2f}, {799.1f, 300.2f}, {400.1f, 1.2f}, {300.1f, 598.2f}}) {
        CanvasSquare q;
        q.x = at.first;
        q.y = at.second;
        q.side = 12.3f;
        q.u1 = 0.5f;
        q.v1 = 0.5f;
        squares.push_back(q);
    }
    return squares;
}

class CanvasSquaresDisplay : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_window = std::make_unique<GlWindow>(); }
    static void TearDownTestSuite() { s_window.reset(); }
    void SetUp() override { ASSERT_TRUE(s_window->ok()) << SDL_GetError(); }
    void TearDown() override {
        allowPointSquares(true);
        glDisable(GL_SCISSOR_TEST);
        canvas().setBlend(CanvasBlend::Off);
        if (s_window) s_window->setup2D();
    }
    static std::unique_ptr<GlWindow> s_window;
};
std::unique_ptr<GlWindow> CanvasSquaresDisplay::s_window;

TEST_F(CanvasSquaresDisplay, PointsShowWhatQuadsShowAndTheRestGoAsQuads) {
    enum class Points { AllButEdges, None };
    struct Case {
        const char* what;
        Box viewport;
        bool scissored;  // as a letterboxed window draws
        Transform transform;
        bool textured;
        Points points;
    };
    const Case cases[] = {
        {"plain 2D surface", {0, 0, 800, 600}, false, Transform::Plain, true, Points::AllButEdges},
        {"scaled alike on both axes and moved", {0, 0, 800, 600}, false, Transform::ScaledAndMoved, true,
         Points::AllButEdges},
        {"letterboxed viewport", {40, 30, 720, 540}, true, Transform::Plain, true, Points::AllButEdges},
        {"turned", {0, 0, 800, 600}, false, Transform::Turned, true, Points::None},
        {"stretched", {0, 0, 800, 600}, false, Transform::Stretched, true, Points::None},
        {"untextured", {0, 0, 800, 600}, false, Transform::Plain, false, Points::None},
    };
    const GLuint sheet = makeSheet();
    const std::vector<CanvasSquare> squares = makeSquares();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<unsigned char> pictures[2];
        unsigned long long asPoints[2] = {};
        for (int pointsAllowed = 0; pointsAllowed < 2; ++pointsAllowed) {
            s_window->setup2D();
            s_window->clear(0.1f, 0.15f, 0.2f);
            glViewport(c.viewport.x, c.viewport.y, c.viewport.width, c.viewport.height);
            if (c.scissored) {
                glScissor(c.viewport.x, c.viewport.y, c.viewport.width, c.viewport.height);
                glEnable(GL_SCISSOR_TEST);
            }
            switch (c.transform) {
                case Transform::Plain: break;
                case Transform::ScaledAndMoved:
                    canvas().translate(5.0f, 3.0f, 0.0f);
                    canvas().scale(1.5f, 1.5f, 1.0f);
                    break;
                case Transform::Turned: canvas().rotate(30.0f); break;
                case Transform::Stretched: canvas().scale(1.5f, 1.0f, 1.0f); break;
            }
            glBindTexture(GL_TEXTURE_2D, sheet);
            canvas().setTexturing(c.textured);
            canvas().setBlend(CanvasBlend::Additive);
            allowPointSquares(pointsAllowed == 1);
            const unsigned long long before = squaresDrawnAsPoints();
            canvas().drawSquares(squares);
            asPoints[pointsAllowed] = squaresDrawnAsPoints() - before;
            pictures[pointsAllowed] = GlWindow::backBuffer();
            glDisable(GL_SCISSOR_TEST);
            canvas().setTexturing(false);
            canvas().setColor(1.0f, 1.0f, 1.0f, 1.0f);
        }
        EXPECT_EQ(asPoints[0], 0u) << "points not allowed";
        EXPECT_EQ(asPoints[1], c.points == Points::AllButEdges ? squares.size() - kEdgeSquares : 0u);

        // The same picture: a channel may differ by the last bits of the
        // filtering, never by a texel or a pixel of coverage.
        const std::vector<unsigned char>& quads = pictures[0];
        const std::vector<unsigned char>& points = pictures[1];
        int largestDifference = 0;
        size_t lit = 0;
        for (size_t i = 0; i < quads.size(); i += 4) {
            for (int k = 0; k < 3; ++k) {
                largestDifference = std::max(largestDifference, std::abs(quads[i + k] - points[i + k]));
            }
            lit += quads[i] != quads[0] || quads[i + 1] != quads[1] || quads[i + 2] != quads[2] ? 1 : 0;
        }
        EXPECT_GT(lit, 2000u) << "the squares drew nothing to compare";
        EXPECT_LE(largestDifference, 2);
    }
    glDeleteTextures(1, &sheet);
}

}  // namespace
