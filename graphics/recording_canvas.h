// A canvas that draws nothing and keeps one line of text per call, so a test
// can read what a frame draws, in order, without a window or a GL context.
// Numbers are written with up to three decimals ("0.5", "-112"); textures by
// their file name, sprites by theirs (a copy by its picture's) with the group
// and frame they show.
#pragma once

#include <string>
#include <vector>

#include "graphics/canvas.h"

class CRecordingCanvas final : public CCanvas {
public:
    const std::vector<std::string>& calls() const { return m_calls; }
    void forget() { m_calls.clear(); }
    // While on, beginLayer answers as a canvas that kept the layer from an
    // earlier frame and has just put it back: false, nothing to draw.
    void showKeptLayers(bool on) { m_showKeptLayers = on; }

    void clear(float r, float g, float b, float a) override;
    void setViewport(int x, int y, int width, int height) override;
    void setClearColor(float r, float g, float b, float a) override;
    void setProjection2D(float width, float height, bool resetTransform) override;
    void setDefaultState() override;
    void flush() override;

    void setColor(float r, float g, float b, float a) override;
    void setTexturing(bool on) override;
    void setDepthTest(bool on) override;
    void setAlphaTest(bool on, float threshold) override;
    void setBlend(CanvasBlend blend) override;
    void setLineWidth(float widthPx) override;
    void bindTexture(CTexture& texture) override;

    void pushTransform() override;
    void popTransform() override;
    void translate(float x, float y, float z) override;
    void scale(float x, float y, float z) override;
    void rotate(float degrees) override;
    void resetTransform() override;

    void drawQuad(CTexture* texture, float left, float top, float right, float bottom, float z, float u0, float v0,
                  float u1, float v1) override;
    void drawShape(CanvasShape shape, const std::vector<CanvasPoint>& points, bool withTexture,
                   bool withColour) override;
    void drawSquares(const std::vector<CanvasSquare>& squares) override;
    void drawSprite(CSprite& sprite, float x, float y, float z, float sx, float sy, float sz) override;
    void drawTextureAt(const CTexture& texture, float x, float y, float z) override;
    void drawText(const CFont& font, const char* text, float size, float x, float y, float z, float r, float g,
                  float b, float a) override;
    void drawOutlinedText(const CFont& font, const char* text, float size, float x, float y, float z, float r,
                          float g, float b, float a) override;
    // Always asks for the layer to be drawn, so every call shows.
    using CCanvas::beginLayer;
    bool beginLayer(const std::vector<float>& signature) override;
    void endLayer() override;

private:
    std::vector<std::string> m_calls;
    bool m_showKeptLayers = false;
};

// The recording canvas is put in place for the lifetime of this object.
class CRecordingCanvasScope {
public:
    CRecordingCanvasScope() { setCanvas(&m_canvas); }
    ~CRecordingCanvasScope() { setCanvas(nullptr); }
    CRecordingCanvasScope(const CRecordingCanvasScope&) = delete;
    CRecordingCanvasScope& operator=(const CRecordingCanvasScope&) = delete;
    CRecordingCanvas& canvas() { return m_canvas; }

private:
    CRecordingCanvas m_canvas;
};
