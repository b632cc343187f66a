// The canvas on OpenGL 1.1 in immediate mode: every call is the handful of GL
// calls the drawing code made itself before it drew through a canvas, in the
// same order, so that switching to the canvas changed no pixel.
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "app/graphics_context.h"
#include "graphics/canvas.h"
#include "graphics/font.h"
#include "graphics/gl_extensions.h"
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

// A picture without an alpha channel, drawn at full colour alpha with
// ordinary alpha blending, comes out as the picture itself: the blend would
// read and weigh every pixel beneath for nothing. On the software renderer
// that blend of the 1024 by 1024 backgrounds was most of a menu frame. The
// state is asked of GL, as sprites and fonts set colour and blending
// themselves; only pictures without alpha ask at all.
bool blendChangesNothing(const CTexture& texture) {
    if (texture.components() != 3 || !glIsEnabled(GL_BLEND) || !glIsEnabled(GL_TEXTURE_2D)) return false;
    GLint source = 0;
    GLint destination = 0;
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &destination);
    if (source != GL_SRC_ALPHA || destination != GL_ONE_MINUS_SRC_ALPHA) return false;
    GLfloat colour[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    return colour[3] >= 1.0f;
}

// Draws with blending off for the one call where blending changes nothing.
template <typename Draw>
void drawOpaqueWhereItShowsTheSame(const CTexture* texture, Draw draw) {
    const bool unblended = texture != nullptr && blendChangesNothing(*texture);
    if (unblended) glDisable(GL_BLEND);
    draw();
    if (unblended) glEnable(GL_BLEND);
}

// What GL holds now to take a vertex to the window: projection times
// model-view, column-major (element (row, column) at [column * 4 + row]),
// and the viewport.
struct WindowTransform {
    GLfloat m[16] = {};
    GLint viewport[4] = {};

    static WindowTransform current() {
        GLfloat modelView[16] = {};
        GLfloat projection[16] = {};
        WindowTransform t;
        glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
        glGetFloatv(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, t.viewport);
        for (int column = 0; column < 4; ++column) {
            for (int row = 0; row < 4; ++row) {
                float sum = 0.0f;
                for (int k = 0; k < 4; ++k) sum += projection[k * 4 + row] * modelView[column * 4 + k];
                t.m[column * 4 + row] = sum;
            }
        }
        return t;
    }
    // No perspective: w stays 1.
    bool affine() const { return m[3] == 0.0f && m[7] == 0.0f && m[11] == 0.0f && m[15] == 1.0f; }
    // x follows x alone and y follows y alone (nothing turned).
    bool upright() const { return m[1] == 0.0f && m[4] == 0.0f; }
    // Depth moves nothing across the window.
    bool depthKeepsPlace() const { return m[8] == 0.0f && m[9] == 0.0f; }
    // Where a logical x or y lands in the window, for an affine, upright
    // transform at depth 0 (window y grows upwards).
    float windowX(float x) const {
        return static_cast<float>(viewport[0]) + (m[0] * x + m[12] + 1.0f) * 0.5f * static_cast<float>(viewport[2]);
    }
    float windowY(float y) const {
        return static_cast<float>(viewport[1]) + (m[5] * y + m[13] + 1.0f) * 0.5f * static_cast<float>(viewport[3]);
    }
};

// Whole window pixels, GL's way up (row 0 at the bottom): x0 <= x < x1,
// y0 <= y < y1.
struct WindowRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
    bool overlaps(const WindowRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    long long pixels() const { return empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    WindowRect joinedWith(const WindowRect& o) const {
        return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
    WindowRect within(const WindowRect& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
};

// The window pixels a logical area at depth 0 touches under an affine,
// upright transform, a pixel wider all round (a filtered edge reaches into the next
// pixel), inside the viewport.
WindowRect windowPixelsOf(const WindowTransform& t, float left, float top, float right, float bottom) {
    const float xa = t.windowX(left), xb = t.windowX(right), ya = t.windowY(top), yb = t.windowY(bottom);
    const WindowRect touched{static_cast<int>(std::floor(std::min(xa, xb))) - 1,
                             static_cast<int>(std::floor(std::min(ya, yb))) - 1,
                             static_cast<int>(std::ceil(std::max(xa, xb))) + 1,
                             static_cast<int>(std::ceil(std::max(ya, yb))) + 1};
    return touched.within({t.viewport[0], t.viewport[1], t.viewport[0] + t.viewport[2], t.viewport[1] + t.viewport[3]});
}

// Overlapping areas become the one area round both, until none overlap: a
// pass per area draws every pixel once.
std::vector<WindowRect> joinOverlapping(std::vector<WindowRect> areas) {
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < areas.size() && !joined; ++i) {
            for (size_t j = i + 1; j < areas.size(); ++j) {
                if (!areas[i].overlaps(areas[j])) continue;
                areas[i] = areas[i].joinedWith(areas[j]);
                areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
                joined = true;
                break;
            }
        }
    }
    return areas;
}

// Whether a quad of a texture of this size lands one texel to a pixel with
// texel edges on pixel edges (turned over or not): every pixel centre then
// falls on a texel centre, where linear filtering weighs one texel alone and
// gives what nearest filtering gives. Asked of the transform and viewport GL
// holds, as every caller of drawQuad sets its own.
bool landsTexelForPixel(int textureWidth, int textureHeight, float left, float top, float right, float bottom,
                        float u0, float v0, float u1, float v1) {
    constexpr float kSlack = 1.0f / 1024.0f;
    if (textureWidth <= 0 || textureHeight <= 0) return false;
    const WindowTransform t = WindowTransform::current();
    if (!t.affine() || !t.upright() || !t.depthKeepsPlace()) return false;
    const auto whole = [&](float v) { return std::fabs(v - std::round(v)) < kSlack; };
    const float x0 = t.windowX(left), x1 = t.windowX(right), y0 = t.windowY(top), y1 = t.windowY(bottom);
    const float width = static_cast<float>(textureWidth), height = static_cast<float>(textureHeight);
    return std::fabs(std::fabs(x1 - x0) - std::fabs(u1 - u0) * width) < kSlack &&
           std::fabs(std::fabs(y1 - y0) - std::fabs(v1 - v0) * height) < kSlack && whole(x0) && whole(y0) &&
           whole(u0 * width) && whole(v0 * height);
}

// Framebuffer objects and the framebuffer blit, where the driver has them:
// the kept layer then lives in a texture attached to a framebuffer object and
// goes back as a plain copy of pixels, which the software renderer does as a
// memory copy instead of texturing every pixel of the screen.
struct BlitEntryPoints {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DPROC framebufferTexture2D = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
    PFNGLBLITFRAMEBUFFERPROC blitFramebuffer = nullptr;

    // Asked of the current context; all or nothing.
    bool load() {
        if (!GlExtensions::listHas(GlExtensions::extensionString(), "GL_ARB_framebuffer_object")) return false;
        using GlExtensions::resolveInto;
        return resolveInto(genFramebuffers, "glGenFramebuffers") &&
               resolveInto(deleteFramebuffers, "glDeleteFramebuffers") &&
               resolveInto(bindFramebuffer, "glBindFramebuffer") &&
               resolveInto(framebufferTexture2D, "glFramebufferTexture2D") &&
               resolveInto(checkFramebufferStatus, "glCheckFramebufferStatus") &&
               resolveInto(blitFramebuffer, "glBlitFramebuffer");
    }
};

// The kept picture of the layer: the part of the back buffer the viewport
// covered, copied aside right after the layer was drawn, and put back pixel
// for pixel: into a framebuffer object and back with framebuffer blits where the
// driver has them, else into a texture drawn texel for pixel. The signature
// it was drawn with includes the viewport, so a resized window or a new
// presentation draws it afresh.
class CKeptLayer {
public:
    bool matches(const std::vector<float>& signature) const {
        return (m_texture != 0 || m_framebuffer != 0) && signature == m_signature;
    }
    // What the kept picture was drawn with; only a framebuffer object's
    // picture can take new pixels in parts.
    const std::vector<float>& signature() const { return m_signature; }
    bool keepsInParts() const { return m_framebuffer != 0; }

    // Copies the areas of the back buffer (window pixels) into the kept
    // picture, which then stands for `signature`.
    void keepAreas(const std::vector<float>& signature, const std::vector<WindowRect>& areas) {
        copyIntoFramebuffer(areas);
        m_signature = signature;
    }

    void keep(const std::vector<float>& signature) {
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        if (viewport[2] <= 0 || viewport[3] <= 0) return;
        if (keepInFramebuffer(viewport)) {
            m_signature = signature;
            return;
        }
        if (m_texture == 0) glGenTextures(1, &m_texture);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glReadBuffer(GL_BACK);
        if (viewport[2] != m_width || viewport[3] != m_height) {
            glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, viewport[0], viewport[1], viewport[2], viewport[3], 0);
            m_width = viewport[2];
            m_height = viewport[3];
        } else {
            glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, viewport[0], viewport[1], viewport[2], viewport[3]);
        }
        m_signature = signature;
        restoreBinding();
    }

    // The kept pixels over the viewport, unblended, one texel a pixel.
    void show() const {
        if (m_framebuffer != 0) {
            // Kept upside down: turned over again on the way back.
            m_blit.bindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
            m_blit.bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            m_blit.blitFramebuffer(0, 0, m_width, m_height, m_x, m_y + m_height, m_x + m_width, m_y,
                                   GL_COLOR_BUFFER_BIT, GL_NEAREST);
            m_blit.bindFramebuffer(GL_FRAMEBUFFER, 0);
            return;
        }
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glOrtho(0.0, 1.0, 0.0, 1.0, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glDisable(GL_BLEND);
        glDisable(GL_ALPHA_TEST);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glBegin(GL_TRIANGLE_STRIP);
        glTexCoord2f(0.0f, 0.0f);
        glVertex2f(0.0f, 0.0f);
        glTexCoord2f(1.0f, 0.0f);
        glVertex2f(1.0f, 0.0f);
        glTexCoord2f(0.0f, 1.0f);
        glVertex2f(0.0f, 1.0f);
        glTexCoord2f(1.0f, 1.0f);
        glVertex2f(1.0f, 1.0f);
        glEnd();
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        restoreBinding();
    }

    // Before the context goes: its texture goes with it.
    void forget() {
        if (m_texture != 0) glDeleteTextures(1, &m_texture);
        if (m_framebuffer != 0) m_blit.deleteFramebuffers(1, &m_framebuffer);
        if (m_colour != 0) glDeleteTextures(1, &m_colour);
        m_framebuffer = 0;
        m_colour = 0;
        m_blitTried = false;
        m_blitUsable = false;
        m_texture = 0;
        m_width = 0;
        m_height = 0;
        m_signature.clear();
    }

private:
    // The texture list skips binds of what it believes bound; keep it right.
    static void restoreBinding() { glBindTexture(GL_TEXTURE_2D, CTexture::lastBound()); }

    // False when the driver lacks the blit or the framebuffer is refused;
    // the texture drawn as a quad then keeps the layer.
    //
    // The software renderer copies a blit as memory only between pictures
    // of one pixel layout and row order. Its window stores blue, green, red
    // and a fourth byte, top row first; a framebuffer object stores its
    // bottom row first. So the kept picture is a texture asked for in that
    // byte order (unsized RGBA filled from BGRA bytes) and is stored upside
    // down: a blit that turns it over is, row for row, a straight copy.
    // Elsewhere both are ordinary blits and give the same picture.
    bool keepInFramebuffer(const GLint viewport[4]) {
        if (!m_blitTried) {
            m_blitTried = true;
            m_blitUsable = m_blit.load();
        }
        if (!m_blitUsable) return false;
        if (m_framebuffer == 0 || viewport[2] != m_width || viewport[3] != m_height) {
            if (m_framebuffer == 0) m_blit.genFramebuffers(1, &m_framebuffer);
            if (m_colour == 0) glGenTextures(1, &m_colour);
            glBindTexture(GL_TEXTURE_2D, m_colour);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, viewport[2], viewport[3], 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
            restoreBinding();
            m_blit.bindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
            m_blit.framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_colour, 0);
            const bool complete = m_blit.checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
            m_blit.bindFramebuffer(GL_FRAMEBUFFER, 0);
            if (!complete) {
                m_blit.deleteFramebuffers(1, &m_framebuffer);
                glDeleteTextures(1, &m_colour);
                m_framebuffer = 0;
                m_colour = 0;
                m_width = 0;
                m_height = 0;
                m_blitUsable = false;
                return false;
            }
        }
        m_x = viewport[0];
        m_y = viewport[1];
        m_width = viewport[2];
        m_height = viewport[3];
        copyIntoFramebuffer({{m_x, m_y, m_x + m_width, m_y + m_height}});
        return true;
    }

    // Copies areas of the back buffer (window pixels inside the viewport)
    // into the kept picture, upside down as it is kept.
    void copyIntoFramebuffer(const std::vector<WindowRect>& areas) {
        m_blit.bindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        m_blit.bindFramebuffer(GL_DRAW_FRAMEBUFFER, m_framebuffer);
        // A letterboxed window scissors the screen; in the kept picture that
        // box would cut the copy short.
        const bool scissored = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
        if (scissored) glDisable(GL_SCISSOR_TEST);
        for (const WindowRect& a : areas) {
            m_blit.blitFramebuffer(a.x0, a.y0, a.x1, a.y1, a.x0 - m_x, m_height - (a.y0 - m_y), a.x1 - m_x,
                                   m_height - (a.y1 - m_y), GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        if (scissored) glEnable(GL_SCISSOR_TEST);
        m_blit.bindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    BlitEntryPoints m_blit;
    bool m_blitTried = false;
    bool m_blitUsable = false;
    GLuint m_framebuffer = 0;
    GLuint m_colour = 0;  // the kept picture of the framebuffer object
    GLint m_x = 0;
    GLint m_y = 0;
    GLuint m_texture = 0;
    GLint m_width = 0;
    GLint m_height = 0;
    std::vector<float> m_signature;
};

// Squares as point sprites, one vertex a square instead of four, where the
// driver has them (OpenGL 2.1 shaders: programmable point size and point
// coordinates). The software renderer's cost for thousands of sparks is per
// primitive, set-up and binning, not per pixel; a point is one primitive
// where a quad is two triangles. A small program reads each square's cell
// from the bound texture by the point coordinate and modulates it by the
// colour, as the fixed pipeline does for the quad, so the pixels come out
// the same. Only squares that lie whole inside the viewport under a
// transform that keeps them square go as points: a point is dropped whole
// once its centre leaves the view, where a quad would still show in part.
class CPointSquares {
public:
    static constexpr GLuint kSideAttribute = 6;  // clear of the slots drivers alias to fixed attributes

    // Draws the squares points can show, in one batch, and leaves the rest in
    // `rest` for quads. False (nothing drawn, `rest` untouched) where the
    // driver or the current state cannot show any of them as points.
    bool draw(const std::vector<CanvasSquare>& squares, std::vector<const CanvasSquare*>& rest) {
        if (!usable() || !stateAllowsPoints()) return false;
        const WindowTransform t = WindowTransform::current();
        const GLfloat* m = t.m;
        const GLint* viewport = t.viewport;
        // Window pixels per logical unit along x and y. Points are squares
        // in window pixels with their top row at the window's top, so the
        // transform must scale both axes alike, turn nothing and keep y
        // growing downwards as the 2D surface has it.
        const float pixelsX = m[0] * static_cast<float>(viewport[2]) / 2.0f;
        const float pixelsY = -m[5] * static_cast<float>(viewport[3]) / 2.0f;
        if (!t.affine() || !t.upright() || pixelsX <= 0.0f || std::fabs(pixelsX - pixelsY) > 1e-4f * pixelsX)
            return false;
        // One window pixel short of every edge, so rounding never puts part
        // of a point outside the viewport.
        const float marginX = 2.0f / static_cast<float>(viewport[2]);
        const float marginY = 2.0f / static_cast<float>(viewport[3]);

        rest.clear();
        m_points.clear();
        for (const CanvasSquare& q : squares) {
            const float side = q.side * pixelsX;
            const float cx = m[0] * q.x + m[8] * q.z + m[12];
            const float cy = m[5] * q.y + m[9] * q.z + m[13];
            const float cz = m[2] * q.x + m[6] * q.y + m[10] * q.z + m[14];
            const float halfX = std::fabs(m[0]) * q.side / 2.0f;
            const float halfY = std::fabs(m[5]) * q.side / 2.0f;
            const bool inside = cx - halfX >= -1.0f + marginX && cx + halfX <= 1.0f - marginX &&
                                cy - halfY >= -1.0f + marginY && cy + halfY <= 1.0f - marginY && cz >= -1.0f &&
                                cz <= 1.0f;
            if (inside && side >= m_smallestSide && side <= m_largestSide)
                m_points.push_back({&q, side});
            else
                rest.push_back(&q);
        }
        if (m_points.empty()) return true;

        m_api.useProgram(m_program);
        glEnable(GL_POINT_SPRITE);
        glEnable(GL_VERTEX_PROGRAM_POINT_SIZE);
        glBegin(GL_POINTS);
        for (const Point& point : m_points) {
            const CanvasSquare& q = *point.square;
            glColor4f(q.r, q.g, q.b, q.a);
            glTexCoord4f(q.u0, q.v0, q.u1 - q.u0, q.v1 - q.v0);
            m_api.vertexAttrib1f(kSideAttribute, point.side);
            glVertex3f(q.x, q.y, q.z);
        }
        glEnd();
        m_drawn += m_points.size();
        glDisable(GL_VERTEX_PROGRAM_POINT_SIZE);
        glDisable(GL_POINT_SPRITE);
        m_api.useProgram(0);
        return true;
    }

    unsigned long long drawn() const { return m_drawn; }

    // Before the context goes: the program goes with it.
    void forget() {
        if (m_program != 0) m_api.deleteProgram(m_program);
        m_program = 0;
        m_tried = false;
        m_usable = false;
    }

private:
    struct Api {
        PFNGLCREATESHADERPROC createShader = nullptr;
        PFNGLSHADERSOURCEPROC shaderSource = nullptr;
        PFNGLCOMPILESHADERPROC compileShader = nullptr;
        PFNGLGETSHADERIVPROC getShaderiv = nullptr;
        PFNGLDELETESHADERPROC deleteShader = nullptr;
        PFNGLCREATEPROGRAMPROC createProgram = nullptr;
        PFNGLATTACHSHADERPROC attachShader = nullptr;
        PFNGLBINDATTRIBLOCATIONPROC bindAttribLocation = nullptr;
        PFNGLLINKPROGRAMPROC linkProgram = nullptr;
        PFNGLGETPROGRAMIVPROC getProgramiv = nullptr;
        PFNGLDELETEPROGRAMPROC deleteProgram = nullptr;
        PFNGLUSEPROGRAMPROC useProgram = nullptr;
        PFNGLGETUNIFORMLOCATIONPROC getUniformLocation = nullptr;
        PFNGLUNIFORM1IPROC uniform1i = nullptr;
        PFNGLVERTEXATTRIB1FPROC vertexAttrib1f = nullptr;

        // All or nothing.
        bool load() {
            using GlExtensions::resolveInto;
            return resolveInto(createShader, "glCreateShader") && resolveInto(shaderSource, "glShaderSource") &&
                   resolveInto(compileShader, "glCompileShader") && resolveInto(getShaderiv, "glGetShaderiv") &&
                   resolveInto(deleteShader, "glDeleteShader") && resolveInto(createProgram, "glCreateProgram") &&
                   resolveInto(attachShader, "glAttachShader") &&
                   resolveInto(bindAttribLocation, "glBindAttribLocation") &&
                   resolveInto(linkProgram, "glLinkProgram") && resolveInto(getProgramiv, "glGetProgramiv") &&
                   resolveInto(deleteProgram, "glDeleteProgram") && resolveInto(useProgram, "glUseProgram") &&
                   resolveInto(getUniformLocation, "glGetUniformLocation") &&
                   resolveInto(uniform1i, "glUniform1i") && resolveInto(vertexAttrib1f, "glVertexAttrib1f");
        }
    };

    struct Point {
        const CanvasSquare* square;
        float side;  // window pixels
    };

    bool usable() {
        if (!m_tried) {
            m_tried = true;
            m_usable = build();
        }
        return m_usable;
    }

    // The fixed pipeline's picture for a textured quad that the program
    // copies: texture on, modulated by the colour, untransformed texture
    // coordinates, no lighting or fog.
    static bool stateAllowsPoints() {
        if (!glIsEnabled(GL_TEXTURE_2D) || glIsEnabled(GL_LIGHTING) || glIsEnabled(GL_FOG)) return false;
        GLint mode = 0;
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
        if (mode != GL_MODULATE) return false;
        GLfloat texture[16] = {};
        glGetFloatv(GL_TEXTURE_MATRIX, texture);
        for (int i = 0; i < 16; ++i) {
            if (texture[i] != (i % 5 == 0 ? 1.0f : 0.0f)) return false;
        }
        return true;
    }

    static int majorVersion() {
        const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        return version != nullptr ? std::atoi(version) : 0;
    }

    GLuint compile(GLenum kind, const char* source) {
        const GLuint shader = m_api.createShader(kind);
        if (shader == 0) return 0;
        m_api.shaderSource(shader, 1, &source, nullptr);
        m_api.compileShader(shader);
        GLint compiled = GL_FALSE;
        m_api.getShaderiv(shader, GL_COMPILE_STATUS, &compiled);
        if (compiled == GL_TRUE) return shader;
        m_api.deleteShader(shader);
        return 0;
    }

    // A 2.0 driver without the shading language 1.20 (gl_PointCoord) fails
    // to compile the program and keeps the quads.
    bool build() {
        if (majorVersion() < 2 || !m_api.load()) return false;
        static const char* const kVertex =
            "#version 120\n"
            "attribute float side;\n"
            "varying vec4 cell;\n"
            "void main() {\n"
            "    gl_Position = ftransform();\n"
            "    gl_FrontColor = gl_Color;\n"
            "    cell = gl_MultiTexCoord0;\n"
            "    gl_PointSize = side;\n"
            "}\n";
        static const char* const kFragment =
            "#version 120\n"
            "uniform sampler2D picture;\n"
            "varying vec4 cell;\n"
            "void main() {\n"
            "    gl_FragColor = gl_Color * texture2D(picture, cell.xy + gl_PointCoord * cell.zw);\n"
            "}\n";
        const GLuint vertex = compile(GL_VERTEX_SHADER, kVertex);
        const GLuint fragment = compile(GL_FRAGMENT_SHADER, kFragment);
        GLint linked = GL_FALSE;
        if (vertex != 0 && fragment != 0) {
            m_program = m_api.createProgram();
            m_api.attachShader(m_program, vertex);
            m_api.attachShader(m_program, fragment);
            m_api.bindAttribLocation(m_program, kSideAttribute, "side");
            m_api.linkProgram(m_program);
            m_api.getProgramiv(m_program, GL_LINK_STATUS, &linked);
        }
        // The program keeps what it was linked from.
        if (vertex != 0) m_api.deleteShader(vertex);
        if (fragment != 0) m_api.deleteShader(fragment);
        if (linked != GL_TRUE) {
            if (m_program != 0) m_api.deleteProgram(m_program);
            m_program = 0;
            return false;
        }
        m_api.useProgram(m_program);
        m_api.uniform1i(m_api.getUniformLocation(m_program, "picture"), 0);
        m_api.useProgram(0);
        GLfloat sides[2] = {};
        glGetFloatv(GL_ALIASED_POINT_SIZE_RANGE, sides);
        m_smallestSide = std::max(1.0f, sides[0]);
        m_largestSide = sides[1];
        return true;
    }

    Api m_api;
    bool m_tried = false;
    bool m_usable = false;
    GLuint m_program = 0;
    float m_smallestSide = 1.0f;
    float m_largestSide = 1.0f;
    std::vector<Point> m_points;
    unsigned long long m_drawn = 0;
};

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
        // Drawn texel for pixel, a linearly filtered picture is sampled the
        // nearest way: the same colours from a quarter of the texel reads.
        // The board's and the menus' 1024 by 1024 backgrounds land so in an
        // 800 by 600 window, and on the software renderer that is a
        // millisecond or more of each frame that draws the board layer afresh.
        const bool nearest = texture != nullptr && glIsEnabled(GL_TEXTURE_2D) && filtersLinearly() &&
                             landsTexelForPixel(texture->width(), texture->height(), left, top, right, bottom, u0, v0,
                                                u1, v1);
        if (nearest) setFilter(GL_NEAREST);
        drawOpaqueWhereItShowsTheSame(texture, [&] {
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
        });
        if (nearest) {
            setFilter(GL_LINEAR);
            ++m_quadsSampledNearest;
        }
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
    void drawSquares(const std::vector<CanvasSquare>& squares) override {
        if (squares.empty()) return;
        m_restOfSquares.clear();
        if (!m_pointsAllowed || !m_points.draw(squares, m_restOfSquares)) {
            for (const CanvasSquare& q : squares) m_restOfSquares.push_back(&q);
        }
        if (m_restOfSquares.empty()) return;
        glBegin(GL_QUADS);
        for (const CanvasSquare* q : m_restOfSquares) {
            const float half = q->side / 2.0f;
            glColor4f(q->r, q->g, q->b, q->a);
            glTexCoord2f(q->u0, q->v0);
            glVertex3f(q->x - half, q->y - half, q->z);
            glTexCoord2f(q->u1, q->v0);
            glVertex3f(q->x + half, q->y - half, q->z);
            glTexCoord2f(q->u1, q->v1);
            glVertex3f(q->x + half, q->y + half, q->z);
            glTexCoord2f(q->u0, q->v1);
            glVertex3f(q->x - half, q->y + half, q->z);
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
    void drawTextureAt(const CTexture& texture, float x, float y, float z) override {
        drawOpaqueWhereItShowsTheSame(&texture, [&] { texture.drawAt(x, y, z); });
    }
    void drawText(const CFont& font, const char* text, float size, float x, float y, float z, float r, float g,
                  float b, float a) override {
        font.drawText(text, size, x, y, z, r, g, b, a);
    }
    void drawOutlinedText(const CFont& font, const char* text, float size, float x, float y, float z, float r,
                          float g, float b, float a) override {
        font.drawOutlinedText(text, size, x, y, z, r, g, b, a);
    }

    bool beginLayer(const std::vector<float>& signature) override { return beginLayer(signature, {}); }
    bool beginLayer(const std::vector<float>& signature, const std::vector<LayerPart>& parts) override {
        m_layerSignature = signature;
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        m_layerSignature.insert(m_layerSignature.end(), {static_cast<float>(viewport[0]), static_cast<float>(viewport[1]),
                                                         static_cast<float>(viewport[2]), static_cast<float>(viewport[3])});
        m_layerShown = m_layer.matches(m_layerSignature);
        m_partsNow = parts;
        m_partAreasNow.clear();
        const WindowTransform t = WindowTransform::current();
        if (!parts.empty() && t.affine() && t.upright() && t.depthKeepsPlace()) {
            for (const LayerPart& part : parts)
                m_partAreasNow.push_back(windowPixelsOf(t, part.left, part.top, part.right, part.bottom));
        }
        if (m_layerShown) {
            m_layer.show();
            return false;
        }
        m_passAreas = changedAreas();
        if (m_passAreas.empty()) {
            ++m_layersDrawn;
            return true;
        }
        // The kept picture everywhere, then the changed areas drawn over it
        // one pass each, the scissor keeping every other pixel as it was.
        m_layer.show();
        m_scissoredBefore = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
        glGetIntegerv(GL_SCISSOR_BOX, m_scissorBefore);
        glEnable(GL_SCISSOR_TEST);
        m_pass = 0;
        scissorPass();
        ++m_layersDrawnInParts;
        return true;
    }
    bool nextLayerPass() override {
        if (m_passAreas.empty()) return false;
        if (++m_pass < m_passAreas.size()) {
            scissorPass();
            return true;
        }
        restoreScissor();
        return false;
    }
    void endLayer() override {
        if (!m_passAreas.empty()) {
            restoreScissor();
            m_layer.keepAreas(m_layerSignature, m_passAreas);
        } else if (!m_layerShown) {
            m_layer.keep(m_layerSignature);
        }
        if (!m_layerShown) {
            m_keptParts = m_partsNow;
            m_keptPartAreas = m_partAreasNow;
        }
        m_passAreas.clear();
        m_layerShown = false;
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }

    void forgetContextObjects() {
        m_layer.forget();
        m_points.forget();
    }
    // Off, squares always go as quads: lets a test compare the two ways.
    void allowPointSquares(bool allowed) { m_pointsAllowed = allowed; }
    unsigned long long squaresDrawnAsPoints() const { return m_points.drawn(); }
    unsigned long long layersDrawn() const { return m_layersDrawn; }
    unsigned long long layersDrawnInParts() const { return m_layersDrawnInParts; }
    unsigned long long quadsSampledNearest() const { return m_quadsSampledNearest; }

private:
    // Of the bound texture: both filters linear (no mipmaps sampled).
    static bool filtersLinearly() {
        GLint minifying = 0;
        GLint magnifying = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minifying);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magnifying);
        return minifying == GL_LINEAR && magnifying == GL_LINEAR;
    }
    static void setFilter(GLint filter) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    }

    // The areas to draw again where the kept picture differs from the layer
    // asked for in its parts only; none where the layer must be drawn whole:
    // a number outside every part changed, the parts are laid out otherwise,
    // or the changes cover so much that one whole drawing is cheaper.
    std::vector<WindowRect> changedAreas() const {
        const std::vector<float>& kept = m_layer.signature();
        const std::vector<float>& now = m_layerSignature;
        if (!m_layer.keepsInParts() || m_partsNow.empty() || kept.size() != now.size() ||
            m_partAreasNow.size() != m_partsNow.size() || m_keptPartAreas.size() != m_keptParts.size() ||
            m_keptParts.size() != m_partsNow.size())
            return {};
        std::vector<bool> inPart(now.size(), false);
        std::vector<WindowRect> areas;
        for (size_t i = 0; i < m_partsNow.size(); ++i) {
            const LayerPart& part = m_partsNow[i];
            const LayerPart& was = m_keptParts[i];
            if (part.first != was.first || part.count != was.count || part.first + part.count > now.size()) return {};
            bool changed = false;
            for (size_t k = part.first; k < part.first + part.count; ++k) {
                inPart[k] = true;
                changed = changed || kept[k] != now[k];
            }
            if (!changed) continue;
            // Where it was, to clear it, and where it is now.
            for (const WindowRect& area : {m_keptPartAreas[i], m_partAreasNow[i]}) {
                if (!area.empty()) areas.push_back(area);
            }
        }
        for (size_t k = 0; k < now.size(); ++k) {
            if (!inPart[k] && kept[k] != now[k]) return {};
        }
        areas = joinOverlapping(std::move(areas));
        long long changedPixels = 0;
        for (const WindowRect& area : areas) changedPixels += area.pixels();
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        const long long allPixels = static_cast<long long>(viewport[2]) * viewport[3];
        if (changedPixels * 2 > allPixels) return {};
        return areas;
    }
    void scissorPass() const {
        WindowRect area = m_passAreas[m_pass];
        if (m_scissoredBefore) {
            area = area.within({m_scissorBefore[0], m_scissorBefore[1], m_scissorBefore[0] + m_scissorBefore[2],
                                m_scissorBefore[1] + m_scissorBefore[3]});
        }
        glScissor(area.x0, area.y0, std::max(0, area.x1 - area.x0), std::max(0, area.y1 - area.y0));
    }
    void restoreScissor() const {
        glScissor(m_scissorBefore[0], m_scissorBefore[1], m_scissorBefore[2], m_scissorBefore[3]);
        if (!m_scissoredBefore) glDisable(GL_SCISSOR_TEST);
    }

    CKeptLayer m_layer;
    CPointSquares m_points;
    bool m_pointsAllowed = true;
    std::vector<const CanvasSquare*> m_restOfSquares;
    std::vector<float> m_layerSignature;
    bool m_layerShown = false;
    unsigned long long m_layersDrawn = 0;
    unsigned long long m_quadsSampledNearest = 0;
    // The parts of the layer asked for now and of the kept picture, with
    // the window areas they covered.
    std::vector<LayerPart> m_partsNow;
    std::vector<WindowRect> m_partAreasNow;
    std::vector<LayerPart> m_keptParts;
    std::vector<WindowRect> m_keptPartAreas;
    // While a layer is drawn in parts: the areas, the one drawn now and the
    // scissor to put back.
    std::vector<WindowRect> m_passAreas;
    size_t m_pass = 0;
    bool m_scissoredBefore = false;
    GLint m_scissorBefore[4] = {};
    unsigned long long m_layersDrawnInParts = 0;
};

CGlCanvas g_glCanvas;
CCanvas* g_canvas = &g_glCanvas;

const int g_contextListener = GraphicsContext::addListener([] { g_glCanvas.forgetContextObjects(); }, nullptr);

}  // namespace

CCanvas& canvas() { return *g_canvas; }

void allowPointSquares(bool allowed) { g_glCanvas.allowPointSquares(allowed); }

unsigned long long squaresDrawnAsPoints() { return g_glCanvas.squaresDrawnAsPoints(); }

unsigned long long keptLayersDrawn() { return g_glCanvas.layersDrawn(); }

unsigned long long quadsSampledNearest() { return g_glCanvas.quadsSampledNearest(); }

unsigned long long keptLayersDrawnInParts() { return g_glCanvas.layersDrawnInParts(); }

void setCanvas(CCanvas* replacement) { g_canvas = replacement != nullptr ? replacement : &g_glCanvas; }
