// The canvas's kept layer in a real window: what beginLayer answers, and that
// the layer put back while its signature holds is the layer as it was drawn,
// pixel for pixel, over the whole viewport and nowhere else, also when the
// viewport sits inside a scissored letterbox.
#include <gtest/gtest.h>
#include <GL/gl.h>

#include <memory>
#include <vector>

#include "gl_window.h"
#include "graphics/canvas.h"

namespace {

struct Box {
    int x, y, width, height;
};

void clearAll(float r, float g, float b) {
    glDisable(GL_SCISSOR_TEST);
    glClearColor(r, g, b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void fill(float r, float g, float b, float left, float top, float right, float bottom) {
    canvas().setColor(r, g, b, 1.0f);
    canvas().drawShape(CanvasShape::Strip, {{left, top}, {left, bottom}, {right, top}, {right, bottom}}, false);
}

// Four coloured blocks, one reaching over each edge of the 800 by 600 surface.
void drawPattern() {
    canvas().setTexturing(false);
    canvas().setBlend(CanvasBlend::Off);
    fill(1.0f, 0.0f, 0.0f, -20.0f, -20.0f, 300.0f, 250.0f);
    fill(0.0f, 1.0f, 0.0f, 500.0f, -20.0f, 820.0f, 200.0f);
    fill(0.0f, 0.0f, 1.0f, -20.0f, 400.0f, 200.0f, 620.0f);
    fill(1.0f, 1.0f, 0.0f, 350.0f, 300.0f, 820.0f, 620.0f);
    canvas().setColor(1.0f, 1.0f, 1.0f, 1.0f);
}

class CanvasLayerDisplay : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_window = std::make_unique<GlWindow>(); }
    static void TearDownTestSuite() { s_window.reset(); }
    void SetUp() override { ASSERT_TRUE(s_window->ok()) << SDL_GetError(); }
    void TearDown() override {
        glDisable(GL_SCISSOR_TEST);
        if (s_window) s_window->setup2D();
    }
    static std::unique_ptr<GlWindow> s_window;
};
std::unique_ptr<GlWindow> CanvasLayerDisplay::s_window;

TEST_F(CanvasLayerDisplay, AKeptLayerComesBackAsDrawnInsideItsViewportOnly) {
    struct Case {
        const char* what;
        Box viewport;
        bool scissored;  // as a letterboxed window draws
    };
    const Case cases[] = {
        {"the whole window", {0, 0, GlWindow::kWidth, GlWindow::kHeight}, false},
        {"a letterbox inside the window", {40, 30, 720, 540}, true},
    };
    float tag = 1.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Box& v = c.viewport;
        const std::vector<float> signature{tag, 7.0f};
        const std::vector<float> otherSignature{tag, 8.0f};
        tag += 1.0f;

        clearAll(0.0f, 0.0f, 0.0f);
        glViewport(v.x, v.y, v.width, v.height);
        if (c.scissored) {
            glScissor(v.x, v.y, v.width, v.height);
            glEnable(GL_SCISSOR_TEST);
        }
        ASSERT_TRUE(canvas().beginLayer(signature)) << "a layer never drawn must be drawn";
        drawPattern();
        canvas().endLayer();
        const std::vector<unsigned char> drawn = GlWindow::backBuffer();

        // Another frame: the screen is something else until the layer is put back.
        clearAll(0.5f, 0.5f, 0.5f);
        if (c.scissored) glEnable(GL_SCISSOR_TEST);
        EXPECT_FALSE(canvas().beginLayer(signature)) << "the same signature shows the kept layer";
        canvas().endLayer();
        const std::vector<unsigned char> shown = GlWindow::backBuffer();

        // The grey of the second frame, where it stays: outside the viewport.
        const unsigned char grey[3] = {shown[0], shown[1], shown[2]};
        int differentInside = 0;
        int differentOutside = 0;
        for (int y = 0; y < GlWindow::kHeight; ++y) {
            for (int x = 0; x < GlWindow::kWidth; ++x) {
                const bool inside = x >= v.x && x < v.x + v.width && y >= v.y && y < v.y + v.height;
                const size_t at = (static_cast<size_t>(y) * GlWindow::kWidth + x) * 4;
                bool same = true;
                for (int k = 0; k < 3; ++k) same = same && drawn[at + k] == shown[at + k];
                if (inside && !same) ++differentInside;
                if (!inside && (shown[at] != grey[0] || shown[at + 1] != grey[1] || shown[at + 2] != grey[2]))
                    ++differentOutside;
            }
        }
        EXPECT_EQ(differentInside, 0);
        EXPECT_EQ(differentOutside, 0);

        EXPECT_TRUE(canvas().beginLayer(otherSignature)) << "a changed signature draws the layer again";
        canvas().endLayer();
        glDisable(GL_SCISSOR_TEST);
    }
}

}  // namespace
