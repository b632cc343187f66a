// The 2D drawing that screens, widgets and the board do, as one interface:
// clearing, render state, the model-view transform, quads and outlines,
// sprites, whole pictures and text. Everything above the engine draws through
// the current canvas and never calls GL itself.
//
// The calls are deliberately close to what the drawing code did by hand: each
// state switch is its own call, so the GL canvas (gl_canvas.cpp) issues the
// same state changes in the same order and the pictures stay the same. The
// recording canvas (recording_canvas.h) keeps one readable line per call
// instead, so tests can check what a frame draws without a window.
#pragma once

#include <cstddef>
#include <vector>

class CFont;
class CSprite;
class CTexture;

// A part of a layer: the area it draws in (logical units, under the
// transform at beginLayer) and the run of the signature's numbers its look
// depends on.
struct LayerPart {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    size_t first = 0;
    size_t count = 0;
};

// A corner of a shape: position, texture coordinate and colour; the shape is
// drawn with the parts of its points that the caller asks for.
struct CanvasPoint {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
};

// A square showing one cell of the bound texture: its centre, its side, the
// cell's texture coordinates at its top-left (u0, v0) and bottom-right
// (u1, v1) corners, and its colour.
struct CanvasSquare {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float side = 0.0f;
    float u0 = 0.0f;
    float v0 = 0.0f;
    float u1 = 1.0f;
    float v1 = 1.0f;
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
};

enum class CanvasBlend {
    Off,
    Alpha,     // source alpha over what is there
    Additive,  // source alpha, added: particles
};

enum class CanvasShape {
    Strip,     // triangle strip: a quad as top-left, bottom-left, top-right, bottom-right
    Quads,     // four corners a quad, any number of quads
    Polygon,   // one convex outline
    Fan,       // first point the centre
    Lines,     // two points a line
    LineLoop,  // closed outline
};

class CCanvas {
public:
    virtual ~CCanvas() = default;

    // Fills colour and depth: clear colour (r, g, b, a), depth far.
    virtual void clear(float r, float g, float b, float a) = 0;
    // The part of the window drawn to, in window pixels from the bottom left.
    virtual void setViewport(int x, int y, int width, int height) = 0;
    // The clear colour alone, as start-up sets it before the first frame.
    virtual void setClearColor(float r, float g, float b, float a) = 0;
    // The ortho projection of a logical surface of width by height pixels,
    // top-left origin, depth -50..50; the model-view transform is reset
    // when resetTransform is true.
    virtual void setProjection2D(float width, float height, bool resetTransform) = 0;
    // The state a 2D screen starts from: depth test and texturing on,
    // lighting off, perspective hint nicest, clear colour white.
    virtual void setDefaultState() = 0;
    // Sends what is queued to the device before the buffers are swapped.
    virtual void flush() = 0;

    virtual void setColor(float r, float g, float b, float a) = 0;
    virtual void setTexturing(bool on) = 0;
    virtual void setDepthTest(bool on) = 0;
    // Fragments with alpha at or below threshold are dropped while on.
    virtual void setAlphaTest(bool on, float threshold = 0.0f) = 0;
    virtual void setBlend(CanvasBlend blend) = 0;
    virtual void setLineWidth(float widthPx) = 0;
    virtual void bindTexture(CTexture& texture) = 0;

    virtual void pushTransform() = 0;
    virtual void popTransform() = 0;
    virtual void translate(float x, float y, float z) = 0;
    virtual void scale(float x, float y, float z) = 0;
    // Turns by degrees about the z axis.
    virtual void rotate(float degrees) = 0;
    virtual void resetTransform() = 0;

    // The one textured quad of the game: the texture over the rectangle with
    // (u0, v0) at its top-left corner and (u1, v1) at its bottom-right, as a
    // strip at depth z. The caller sets texturing; a null texture binds nothing.
    virtual void drawQuad(CTexture* texture, float left, float top, float right, float bottom, float z, float u0,
                          float v0, float u1, float v1) = 0;
    // withTexture sends each point's (u, v) with it, withColour its colour,
    // which then stays the current colour after the shape.
    virtual void drawShape(CanvasShape shape, const std::vector<CanvasPoint>& points, bool withTexture,
                           bool withColour = false) = 0;
    // Many small squares of the bound texture, each in its own colour, as
    // the quads drawShape would draw for their corners; the caller sets
    // texturing and blending, and the colour afterwards is undefined. The
    // squares may be drawn in any order, so only an order-free blend (adding)
    // keeps the picture: the sparks of the board.
    virtual void drawSquares(const std::vector<CanvasSquare>& squares) = 0;
    // The sprite's current frame centred on (x, y, z), scaled by sx, sy, sz.
    virtual void drawSprite(CSprite& sprite, float x, float y, float z, float sx = 1.0f, float sy = 1.0f,
                            float sz = 1.0f) = 0;
    // The whole picture at its own size, top-left at (x, y); the caller has
    // bound it and set texturing and blending.
    virtual void drawTextureAt(const CTexture& texture, float x, float y, float z) = 0;
    virtual void drawText(const CFont& font, const char* text, float size, float x, float y, float z, float r,
                          float g, float b, float a) = 0;
    virtual void drawOutlinedText(const CFont& font, const char* text, float size, float x, float y, float z, float r,
                                  float g, float b, float a) = 0;

    // A layer under everything else that changes seldom (the board's
    // background and cell backgrounds). The caller draws it between
    // beginLayer and endLayer only when beginLayer answers true; the canvas
    // may keep the picture drawn so and, while the signature (every number
    // the layer's look depends on) stays the same, put the kept picture on
    // screen and answer false. After endLayer texturing and blending are off
    // and the colour is white, whichever way the layer came.
    virtual bool beginLayer(const std::vector<float>& signature) = 0;
    virtual void endLayer() = 0;
    // The same for a layer made of parts; numbers of the signature outside
    // every part concern the whole layer. Where only some parts look other
    // than in the kept picture, the canvas may put the kept picture on screen,
    // answer true and let only the pixels of the changed parts (where they
    // were and where they are) change: the caller then draws the whole layer
    // as usual, and again for as long as nextLayerPass() answers true, each
    // time for another area. A canvas that keeps no parts draws it whole.
    virtual bool beginLayer(const std::vector<float>& signature, const std::vector<LayerPart>& parts) {
        (void)parts;
        return beginLayer(signature);
    }
    virtual bool nextLayerPass() { return false; }
};

// The canvas everything draws on: the GL canvas unless a test put another in
// its place. setCanvas(nullptr) puts the GL canvas back.
CCanvas& canvas();
void setCanvas(CCanvas* replacement);
// While off, the GL canvas draws squares as quads even where it could draw
// them as points, so a test can compare the two ways; on by default.
void allowPointSquares(bool allowed);
// How many squares the GL canvas has drawn as points so far.
unsigned long long squaresDrawnAsPoints();
// How many times the GL canvas has had a kept layer drawn afresh so far:
// whole, and only where some of its parts changed.
unsigned long long keptLayersDrawn();
unsigned long long keptLayersDrawnInParts();
// How many quads the GL canvas has drawn texel for pixel, sampled the nearest
// way, so far.
unsigned long long quadsSampledNearest();
