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

// In window pixels, in the order glViewport and glScissor take them.
struct Box {
    int x, y, width, height;
};

// glClear obeys the scissor, so it is switched off to reach the whole window. It stays off
// afterwards: a caller that draws letterboxed has to enable it again.
void clearAll(float r, float g, float b) {
    glDisable(GL_SCISSOR_TEST);
    glClearColor(r, g, b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

// The corners go left top, left bottom, right top, right bottom, the zigzag a strip needs to make
// its two triangles cover the rectangle. The canvas colour stays changed afterwards.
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

// One window serves all tests of the suite, so GL and canvas state passes from one test to the
// next. TearDown also runs after a failed ASSERT has left a test early, and so clears a scissor
// that the test did not get to switch off.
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
    // Gives each case signatures not used before, {1, 7} and {1, 8}, then {2, 7} and {2, 8}. With
    // a repeated one, beginLayer could answer from the case before and the first assertion would
    // fail.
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
        // Only the switch was lost in clearAll; the scissor box set for the first frame still
        // holds.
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
                // The letterbox is centred, with 40 pixels left at either side and 30 above and
                // below, so the test holds whichever row the buffer starts with.
                const bool inside = x >= v.x && x < v.x + v.width && y >= v.y && y < v.y + v.height;
                const size_t at = (static_cast<size_t>(y) * GlWindow::kWidth + x) * 4;
                bool same = true;
                // Alpha, the fourth byte of each pixel, is left out of the comparison.
                for (int k = 0; k < 3; ++k) same = same && drawn[at + k] == shown[at + k];
                if (inside && !same) ++differentInside;
                if (!inside && (shown[at] != grey[0] || shown[at + 1] != grey[1] || shown[at + 2] != grey[2]))
                    ++differentOutside;
            }
        }
        EXPECT_EQ(differentInside, 0);
        EXPECT_EQ(differentOutside, 0);

        // Nothing is drawn between this call and endLayer, so what is kept under this signature is
        // no picture to rely on; the next case uses another tag.
        EXPECT_TRUE(canvas().beginLayer(otherSignature)) << "a changed signature draws the layer again";
        canvas().endLayer();
        glDisable(GL_SCISSOR_TEST);
    }
}

// A layer of parts: a shaded ground over the whole surface and a row of
// overlapping half-transparent tiles, each tile a part of the layer whose
// look is its place, size and colour (six numbers of the signature), after
// one number for the whole layer.
struct Tile {
    float x, y, side, r, g, b;
};

struct TiledLayer {
    float whole = 1.0f;
    std::vector<Tile> tiles;

    // Returns the numbers and fills parts to match, so both must come from the same call. Every
    // number that changes the look of a tile has to be in here, or a change to it would go
    // unnoticed and the old picture would be shown.
    std::vector<float> signature(std::vector<LayerPart>& parts) const {
        std::vector<float> numbers{whole};
        parts.clear();
        for (const Tile& t : tiles) {
            // The size is taken before the tile's numbers are appended, so it is the index of the
            // first of them: 1 for the first tile, 7 for the second, 13 for the third.
            parts.push_back({t.x, t.y, t.x + t.side, t.y + t.side, numbers.size(), 6});
            numbers.insert(numbers.end(), {t.x, t.y, t.side, t.r, t.g, t.b});
        }
        return numbers;
    }
    // Draws the entire layer each time and may run several times per frame, once per pass. The
    // ground goes down with blending off and replaces what was there; without that, the tiles at
    // 0.6 alpha would blend over their own earlier copies and come out denser.
    void draw() const {
        canvas().setTexturing(false);
        canvas().setBlend(CanvasBlend::Off);
        canvas().drawShape(CanvasShape::Strip,
                           {{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.1f, 0.2f, 0.3f * whole},
                            {0.0f, 600.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.1f, 0.2f},
                            {800.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.2f, 0.6f, 0.1f},
                            {800.0f, 600.0f, 0.0f, 0.0f, 0.0f, 0.3f, 0.3f, 0.7f}},
                           false, true);
        canvas().setBlend(CanvasBlend::Alpha);
        for (const Tile& t : tiles) {
            canvas().setColor(t.r, t.g, t.b, 0.6f);
            canvas().drawShape(CanvasShape::Strip,
                               {{t.x, t.y}, {t.x, t.y + t.side}, {t.x + t.side, t.y}, {t.x + t.side, t.y + t.side}},
                               false);
        }
        canvas().setBlend(CanvasBlend::Off);
        canvas().setColor(1.0f, 1.0f, 1.0f, 1.0f);
    }
};

// Tiles 60 wide are set 45.5 apart, so neighbours overlap by 14.5 and redrawing one involves the
// next. The fractional places put edges between pixel boundaries, where a redrawn area cut too
// tightly would show.
TiledLayer rowOfTiles() {
    TiledLayer layer;
    for (int i = 0; i < 12; ++i) {
        const float f = static_cast<float>(i);
        layer.tiles.push_back({30.0f + 45.5f * f, 250.25f + 3.0f * f, 60.0f, 0.9f - 0.05f * f, 0.2f + 0.06f * f, 0.5f});
    }
    return layer;
}

TEST_F(CanvasLayerDisplay, ALayerWhoseFewPartsChangedIsDrawnAgainThereOnlyWithTheSamePicture) {
    struct Case {
        const char* what;
        void (*change)(TiledLayer&);
        Box viewport;
        bool scissored;
        bool inParts;
        int passes;
    };
    const Box whole{0, 0, GlWindow::kWidth, GlWindow::kHeight};
    const Box letterbox{40, 30, 720, 540};
    // The passes follow from where the changes lie. Tile 11 moves from 283.25–343.25 down to
    // 483.25–543.25, two places that do not touch, hence two passes; tiles 0 and 10 are likewise
    // apart. Tiles 5 and 6 overlap, spanning 257.5 to 363 across, and share one. The last two
    // cases expect a single full drawing, as the first number belongs to no part and tiles of side
    // 300 cover too much.
    const Case cases[] = {
        {"one tile's colour", [](TiledLayer& l) { l.tiles[3].g = 0.95f; }, whole, false, true, 1},
        {"a tile moved away from where it was", [](TiledLayer& l) { l.tiles[11].y += 200.0f; }, whole, false, true,
         2},
        {"two tiles far apart", [](TiledLayer& l) { l.tiles[0].r = 0.1f; l.tiles[10].b = 0.9f; }, whole, false,
         true, 2},
        {"inside a scissored letterbox",
         [](TiledLayer& l) { l.tiles[5].r = 0.0f; l.tiles[6].r = 0.0f; }, letterbox, true, true, 1},
        {"a number of the whole layer", [](TiledLayer& l) { l.whole = 2.0f; }, whole, false, false, 1},
        {"most of the surface", [](TiledLayer& l) { for (Tile& t : l.tiles) t.side = 300.0f; }, whole, false, false,
         1},
    };
    // Starts well above the tags of the other test and moves on by 10 per case, so that the first
    // beginLayer of a case meets a new signature.
    float tag = 100.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Box& v = c.viewport;
        // The clear comes first because it switches the scissor off and must reach the whole
        // window. Each frame gets a different grey from the one before, so that leftovers cannot
        // pass for a layer put back.
        const auto frameStart = [&](float grey) {
            clearAll(grey, grey, grey);
            glViewport(v.x, v.y, v.width, v.height);
            if (c.scissored) {
                glScissor(v.x, v.y, v.width, v.height);
                glEnable(GL_SCISSOR_TEST);
            }
        };
        std::vector<LayerPart> parts;
        TiledLayer layer = rowOfTiles();
        layer.whole = tag;  // a layer of its own for every case
        tag += 10.0f;

        frameStart(0.0f);
        ASSERT_TRUE(canvas().beginLayer(layer.signature(parts), parts));
        // The body runs before the question is asked, since beginLayer returning true already
        // calls for one drawing.
        do layer.draw();
        while (canvas().nextLayerPass());
        canvas().endLayer();

        c.change(layer);
        frameStart(0.5f);
        // Both counters are running totals, so only their growth over this one layer is compared.
        const unsigned long long wholeBefore = keptLayersDrawn();
        const unsigned long long partsBefore = keptLayersDrawnInParts();
        int passes = 0;
        ASSERT_TRUE(canvas().beginLayer(layer.signature(parts), parts));
        do {
            ++passes;
            layer.draw();
        } while (canvas().nextLayerPass());
        canvas().endLayer();
        EXPECT_EQ(keptLayersDrawnInParts() - partsBefore, c.inParts ? 1u : 0u);
        EXPECT_EQ(keptLayersDrawn() - wholeBefore, c.inParts ? 0u : 1u);
        EXPECT_EQ(passes, c.passes);
        EXPECT_EQ(glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE, c.scissored) << "scissor put back";
        GLint box[4] = {};
        glGetIntegerv(GL_SCISSOR_BOX, box);
        if (c.scissored) {
            EXPECT_EQ((std::vector<int>{box[0], box[1], box[2], box[3]}),
                      (std::vector<int>{v.x, v.y, v.width, v.height}));
        }
        const std::vector<unsigned char> updated = GlWindow::backBuffer();

        // The kept picture now stands for the changed layer.
        frameStart(0.25f);
        // Must be false although the last drawing may have covered only some parts: the kept
        // picture has to be filed under the new signature, not the one it was first drawn with.
        EXPECT_FALSE(canvas().beginLayer(layer.signature(parts), parts));
        canvas().endLayer();
        const std::vector<unsigned char> shownAfter = GlWindow::backBuffer();

        // The changed layer drawn plainly, with no layer kept.
        frameStart(0.5f);
        // The reference picture. It goes straight to the window with the same viewport and
        // scissor, so any difference below comes from the keeping or the partial redrawing.
        layer.draw();
        const std::vector<unsigned char> plain = GlWindow::backBuffer();

        int differentUpdated = 0;
        int differentShown = 0;
        for (int y = v.y; y < v.y + v.height; ++y) {
            for (int x = v.x; x < v.x + v.width; ++x) {
                const size_t at = (static_cast<size_t>(y) * GlWindow::kWidth + x) * 4;
                for (int k = 0; k < 3; ++k) {
                    if (updated[at + k] != plain[at + k]) ++differentUpdated;
                    if (shownAfter[at + k] != plain[at + k]) ++differentShown;
                }
            }
        }
        EXPECT_EQ(differentUpdated, 0);
        EXPECT_EQ(differentShown, 0);
        glDisable(GL_SCISSOR_TEST);
    }
}

}  // namespace
