/*
 * Writes every canvas call down as one line of text appended to m_calls, in call order. The
 * helpers in the unnamed namespace do the formatting, so a number or colour reads the same in
 * whichever call it appears. Nothing is checked or tracked: a pop without a push, or a colour set
 * twice, is recorded as it comes. Of the members defined here only beginLayer looks at a setting,
 * m_showKeptLayers, because its answer steers what the caller does next.
 */
#include "graphics/recording_canvas.h"

#include <cstdio>
#include <initializer_list>

#include "graphics/sheet_sprite.h"
#include "graphics/sprite.h"
#include "graphics/texture.h"

namespace {

// Prints three decimals, then strips what carries no information: 0.5 goes from "0.500" to "0.5",
// and -112 from "-112.000" by way of "-112." to "-112".
std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(value));
    std::string s = text;
    while (s.back() == '0') s.pop_back();
    // The point stops the loop above, so zeros before it survive: 100 becomes "100." there and
    // "100" here.
    if (s.back() == '.') s.pop_back();
    // A tiny negative such as -0.0002 prints as "-0.000" and trims to "-0"; dropping the sign
    // makes it read like a plain zero.
    return s == "-0" ? "0" : s;
}

// Joins with single spaces and none at either end, so {0.5, -112} gives "0.5 -112"; callers add
// their own separators.
std::string numbers(std::initializer_list<float> values) {
    std::string s;
    for (float v : values) {
        if (!s.empty()) s += ' ';
        s += number(v);
    }
    return s;
}

std::string onOff(bool on) { return on ? "on" : "off"; }

const char* shapeName(CanvasShape shape) {
    switch (shape) {
        case CanvasShape::Strip: return "strip";
        case CanvasShape::Quads: return "quads";
        case CanvasShape::Polygon: return "polygon";
        case CanvasShape::Fan: return "fan";
        case CanvasShape::Lines: return "lines";
        case CanvasShape::LineLoop: return "line loop";
    }
    // Reached only by a value that matches no case above.
    return "?";
}

// Shared by drawText and drawOutlinedText, which differ only in kind. A line looks like: text "Hi"
// size 12 at 1 2 0 colour 1 1 1 0.5. The text must not be null, since it is appended to a
// std::string.
std::string textCall(const char* kind, const char* text, float size, float x, float y, float z, float r, float g,
                     float b, float a) {
    return std::string(kind) + " \"" + text + "\" size " + number(size) + " at " + numbers({x, y, z}) + " colour " +
           numbers({r, g, b, a});
}

// Copies of a sprite share its pictures but not its file name: a sheet
// sprite goes by its picture then.
std::string spriteName(const CSprite& sprite) {
    // The copying constructors of the sheet and sequence sprites start from a default CSprite, so
    // their own name is empty and the search goes on below.
    if (!sprite.name().empty()) return sprite.name();
    // The cast gives null for any other kind of sprite, so an unnamed copy of a sequence sprite
    // ends up as "(unnamed)".
    const auto* sheet = dynamic_cast<const CSheetSprite*>(&sprite);
    if (sheet != nullptr && sheet->texture() != nullptr) return sheet->texture()->name();
    return "(unnamed)";
}

}  // namespace

void CRecordingCanvas::clear(float r, float g, float b, float a) {
    m_calls.push_back("clear " + numbers({r, g, b, a}));
}
void CRecordingCanvas::setViewport(int x, int y, int width, int height) {
    m_calls.push_back("viewport " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(width) + " " +
                      std::to_string(height));
}
void CRecordingCanvas::setClearColor(float r, float g, float b, float a) {
    m_calls.push_back("clear colour " + numbers({r, g, b, a}));
}
void CRecordingCanvas::setProjection2D(float width, float height, bool resetTransform) {
    m_calls.push_back("projection " + numbers({width, height}) + (resetTransform ? " reset" : ""));
}
void CRecordingCanvas::setDefaultState() { m_calls.push_back("default state"); }
void CRecordingCanvas::flush() { m_calls.push_back("flush"); }

void CRecordingCanvas::setColor(float r, float g, float b, float a) {
    m_calls.push_back("colour " + numbers({r, g, b, a}));
}
void CRecordingCanvas::setTexturing(bool on) { m_calls.push_back("texturing " + onOff(on)); }
void CRecordingCanvas::setDepthTest(bool on) { m_calls.push_back("depth test " + onOff(on)); }
void CRecordingCanvas::setAlphaTest(bool on, float threshold) {
    // The threshold matters only while the test is on: 0.1 gives "alpha test above 0.1", while
    // switching off gives "alpha test off" whatever threshold was passed.
    m_calls.push_back("alpha test " + (on ? "above " + number(threshold) : onOff(false)));
}
void CRecordingCanvas::setBlend(CanvasBlend blend) {
    // Anything other than Off and Alpha is written as additive, so a new blend mode needs its own
    // branch here.
    const char* name = blend == CanvasBlend::Off ? "off" : blend == CanvasBlend::Alpha ? "alpha" : "additive";
    m_calls.push_back(std::string("blend ") + name);
}
void CRecordingCanvas::setLineWidth(float widthPx) { m_calls.push_back("line width " + number(widthPx)); }
void CRecordingCanvas::bindTexture(CTexture& texture) { m_calls.push_back("bind " + texture.name()); }

void CRecordingCanvas::pushTransform() { m_calls.push_back("push"); }
void CRecordingCanvas::popTransform() { m_calls.push_back("pop"); }
void CRecordingCanvas::translate(float x, float y, float z) { m_calls.push_back("translate " + numbers({x, y, z})); }
void CRecordingCanvas::scale(float x, float y, float z) { m_calls.push_back("scale " + numbers({x, y, z})); }
void CRecordingCanvas::rotate(float degrees) { m_calls.push_back("rotate " + number(degrees)); }
void CRecordingCanvas::resetTransform() { m_calls.push_back("reset transform"); }

void CRecordingCanvas::drawQuad(CTexture* texture, float left, float top, float right, float bottom, float z,
                                float u0, float v0, float u1, float v1) {
    // A null texture is a valid argument and stands for a plain quad.
    m_calls.push_back("quad " + (texture ? texture->name() : std::string("untextured")) + " " +
                      numbers({left, top, right, bottom}) + " z " + number(z) + " uv " + numbers({u0, v0, u1, v1}));
}
// Records the kind, the flags, the number of points and the x and y of the first one, as in "strip
// textured of 4 points from 0 0". A change in a later point does not show in the line.
void CRecordingCanvas::drawShape(CanvasShape shape, const std::vector<CanvasPoint>& points, bool withTexture,
                                 bool withColour) {
    std::string call = std::string(shapeName(shape)) + (withTexture ? " textured" : "") +
                       (withColour ? " coloured" : "") + " of " +
                       std::to_string(points.size()) + " points";
    // front() on an empty vector is undefined, so an empty shape ends at "of 0 points".
    if (!points.empty()) call += " from " + numbers({points.front().x, points.front().y});
    m_calls.push_back(call);
}
void CRecordingCanvas::drawSquares(const std::vector<CanvasSquare>& squares) {
    std::string call = "squares of " + std::to_string(squares.size());
    if (!squares.empty()) call += " from " + numbers({squares.front().x, squares.front().y});
    m_calls.push_back(call);
}
// Only reads the sprite: it is neither drawn nor advanced, and m_visible is not consulted, so a
// hidden sprite is recorded too.
void CRecordingCanvas::drawSprite(CSprite& sprite, float x, float y, float z, float sx, float sy, float sz) {
    std::string call = "sprite " + spriteName(sprite) + " group " + std::to_string(sprite.group()) + " frame " +
                       std::to_string(sprite.frame()) + " at " + numbers({x, y, z});
    // The comparison is exact but the text is rounded, so a factor of 1.0001 still adds a scale
    // part, written as 1.
    if (sx != 1.0f || sy != 1.0f || sz != 1.0f) call += " scale " + numbers({sx, sy, sz});
    m_calls.push_back(call);
}
void CRecordingCanvas::drawTextureAt(const CTexture& texture, float x, float y, float z) {
    m_calls.push_back("picture " + texture.name() + " at " + numbers({x, y, z}));
}
// The font leaves no trace: two calls that differ only in font give the same line.
void CRecordingCanvas::drawText(const CFont& /*font*/, const char* text, float size, float x, float y, float z,
                                float r, float g, float b, float a) {
    m_calls.push_back(textCall("text", text, size, x, y, z, r, g, b, a));
}
void CRecordingCanvas::drawOutlinedText(const CFont& /*font*/, const char* text, float size, float x, float y,
                                        float z, float r, float g, float b, float a) {
    m_calls.push_back(textCall("outlined text", text, size, x, y, z, r, g, b, a));
}

bool CRecordingCanvas::beginLayer(const std::vector<float>& signature) {
    // Only the length of the signature is kept, so layers whose signatures differ in value but not
    // in length read alike.
    m_calls.push_back("begin layer of " + std::to_string(signature.size()) + " numbers");
    return !m_showKeptLayers;
}

void CRecordingCanvas::endLayer() { m_calls.push_back("end layer"); }
