// The canvas on OpenGL 1.1 in immediate mode: every call is the handful of GL
// calls the drawing code made itself before it drew through a canvas, in the
// same order, so that switching to the canvas changed no pixel.
#include <GL/gl.h>

#include "graphics/canvas.h"
#include "graphics/font.h"
#include "graphics/sprite.h"
#include "graphics/texture.h"

namespace {

constexpr double kNearPlane = -50.0;
constexpr double kFarPlane = 50.0;

GLenum primitive(CanvasShape shape) {
    switch (shape) {
        case CanvasShape::Strip: return GL_TRIANGLE_STRIP;
        case CanvasShape::Quads: return GL_QUADS;
        case CanvasShape::Polygon: return GL_POLYGON;
        case CanvasShape::Fan: return GL_TRIANGLE_FAN;
        case CanvasShape::Lines: return GL_LINES;
        case CanvasShape::LineLoop: return GL_LINE_LOOP;
    }
    return GL_TRIANGLE_STRIP;
}

void setCapability(GLenum capability, bool on) {
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

class CGlCanvas final : public CCanvas {
public:
    void clear(float r, float g, float b, float a) override {
        glClearColor(r, g, b, a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    void setViewport(int x, int y, int width, int height) override { glViewport(x, y, width, height); }
    void setClearColor(float r, float g, float b, float a) override { glClearColor(r, g, b, a); }
    void setProjection2D(float width, float height, bool resetTransform) override {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0.0, static_cast<double>(width), static_cast<double>(height), 0.0, kNearPlane, kFarPlane);
        glMatrixMode(GL_MODELVIEW);
        if (resetTransform) glLoadIdentity();
    }
    void setDefaultState() override {
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_TEXTURE_2D);
        glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
        glDisable(GL_LIGHTING);
    }
    void flush() override { glFlush(); }

    void setColor(float r, float g, float b, float a) override { glColor4f(r, g, b, a); }
    void setTexturing(bool on) override { setCapability(GL_TEXTURE_2D, on); }
    void setDepthTest(bool on) override { setCapability(GL_DEPTH_TEST, on); }
    void setAlphaTest(bool on, float threshold) override {
        setCapability(GL_ALPHA_TEST, on);
        if (on) glAlphaFunc(GL_GREATER, threshold);
    }
    void setBlend(CanvasBlend blend) override {
        if (blend == CanvasBlend::Off) {
            glDisable(GL_BLEND);
            return;
        }
        glBlendFunc(GL_SRC_ALPHA, blend == CanvasBlend::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_BLEND);
    }
    void setLineWidth(float widthPx) override { glLineWidth(widthPx); }
    void bindTexture(CTexture& texture) override { texture.bind(); }

    void pushTransform() override { glPushMatrix(); }
    void popTransform() override { glPopMatrix(); }
    void translate(float x, float y, float z) override { glTranslatef(x, y, z); }
    void scale(float x, float y, float z) override { glScalef(x, y, z); }
    void rotate(float degrees) override { glRotatef(degrees, 0.0f, 0.0f, 1.0f); }
    void resetTransform() override {
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    void drawQuad(CTexture* texture, float left, float top, float right, float bottom, float z, float u0, float v0,
                  float u1, float v1) override {
        if (texture != nullptr) texture->bind();
        glBegin(GL_TRIANGLE_STRIP);
        glTexCoord2f(u0, v0);
        glVertex3f(left, top, z);
        glTexCoord2f(u0, v1);
        glVertex3f(left, bottom, z);
        glTexCoord2f(u1, v0);
        glVertex3f(right, top, z);
        glTexCoord2f(u1, v1);
        glVertex3f(right, bottom, z);
        glEnd();
    }
    void drawShape(CanvasShape shape, const std::vector<CanvasPoint>& points, bool withTexture,
                   bool withColour) override {
        glBegin(primitive(shape));
        for (const CanvasPoint& p : points) {
            if (withColour) glColor4f(p.r, p.g, p.b, p.a);
            if (withTexture) glTexCoord2f(p.u, p.v);
            glVertex3f(p.x, p.y, p.z);
        }
        glEnd();
    }
    void drawSprite(CSprite& sprite, float x, float y, float z, float sx, float sy, float sz) override {
        glPushMatrix();
        glTranslatef(x, y, z);
        if (sx != 1.0f || sy != 1.0f || sz != 1.0f) glScalef(sx, sy, sz);
        sprite.draw();
        glPopMatrix();
    }
    void drawTextureAt(const CTexture& texture, float x, float y, float z) override { texture.drawAt(x, y, z); }
    void drawText(const CFont& font, const char* text, float size, float x, float y, float z, float r, float g,
                  float b, float a) override {
        font.drawText(text, size, x, y, z, r, g, b, a);
    }
    void drawOutlinedText(const CFont& font, const char* text, float size, float x, float y, float z, float r,
                          float g, float b, float a) override {
        font.drawOutlinedText(text, size, x, y, z, r, g, b, a);
    }
};

CGlCanvas g_glCanvas;
CCanvas* g_canvas = &g_glCanvas;

}  // namespace

CCanvas& canvas() { return *g_canvas; }

void setCanvas(CCanvas* replacement) { g_canvas = replacement != nullptr ? replacement : &g_glCanvas; }
