/*
 * Finds glyph rectangles in a TGA picture by looking for transparent gaps, then turns strings into
 * textured strips. build runs first and fills the glyph table, line height and picture size; the
 * const methods only read them. All measuring goes through glyphWidth, on which the word space,
 * cell and gap are based too. drawText hands layoutText a visitor that emits one strip per glyph,
 * which keeps placing and drawing apart. The texture must stay alive for as long as text is drawn
 * with it.
 */
#include "graphics/font.h"

#include <GL/gl.h>

#include <cstring>

#include "graphics/texture.h"

namespace {

constexpr size_t kTgaHeaderBytes = 18;
// No identifier, no colour map, uncompressed true colour, origin 0, 0.
constexpr unsigned char kExpectedHeaderStart[12] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr int kBitsPerPixel = 32;
constexpr int kTabStopChars = 6;

// Rows count from 0 at the bottom of the picture, as the file stores them.
class AlphaScanner {
public:
    AlphaScanner(const unsigned char* pixels, int width) : m_pixels(pixels), m_width(width) {}

    bool ink(int column, int row) const {
        // Widening row first keeps the whole offset in size_t; the last of a pixel's four bytes is
        // its alpha.
        return m_pixels[(static_cast<size_t>(row) * m_width + column) * 4 + 3] != 0;
    }
    bool rowHasInk(int row) const {
        for (int column = 0; column < m_width; ++column)
            if (ink(column, row)) return true;
        return false;
    }
    bool columnHasInk(int column, int bottom, int top) const {
        for (int row = bottom; row <= top; ++row)
            if (ink(column, row)) return true;
        return false;
    }

private:
    const unsigned char* m_pixels;
    int m_width;
};

}  // namespace

bool CFont::build(const unsigned char* bytes, size_t length, CTexture* texture) {
    if (!bytes || length < kTgaHeaderBytes) return false;
    // A match also means the pixels begin right after the 18 header bytes, which the scanner below
    // relies on.
    if (std::memcmp(bytes, kExpectedHeaderStart, sizeof kExpectedHeaderStart) != 0) return false;
    // Sizes are stored low byte first: bytes 0 and 1 give 256.
    const int width = bytes[12] | (bytes[13] << 8);
    const int height = bytes[14] | (bytes[15] << 8);
    if (width == 0 || height == 0 || bytes[16] != kBitsPerPixel) return false;
    // A picture cut short is as unusable as a wrong header.
    if ((length - kTgaHeaderBytes) / 4 / width < static_cast<size_t>(height)) return false;

    // From here the old font is overwritten, so a false result at the end still leaves the new
    // texture and whatever glyphs were found.
    m_texture = texture;
    m_width = width;
    m_height = height;
    m_glyphs.fill(Glyph{});
    const AlphaScanner alpha(bytes + kTgaHeaderBytes, width);
    const auto inkInLine = [&](int column, int bottom, int top) { return alpha.columnHasInk(column, bottom, top); };

    int found = 0;
    // Lines are taken from the top of the picture down, so character order follows reading order.
    int row = height - 1;
    while (row >= 0) {
        int top = row;
        while (top >= 0 && !alpha.rowHasInk(top)) --top;
        if (top <= 0) break;
        int bottom = top;
        while (bottom > 0 && alpha.rowHasInk(bottom - 1)) --bottom;
        // Each line overwrites this, and glyphWidth uses the last value for every glyph, so the
        // lines need equal heights.
        m_lineHeight = static_cast<float>(top - bottom) / height;

        // The marker is the first run of inked columns; the glyphs follow it.
        int end = 0;
        while (end < width - 1 && !inkInLine(end, bottom, top)) ++end;
        while (end + 1 < width && inkInLine(end + 1, bottom, top)) ++end;
        for (;;) {
            int start = end + 1;
            while (start < width - 1 && !inkInLine(start, bottom, top)) ++start;
            if (start >= width - 1) break;
            end = start;
            while (end + 1 < width && inkInLine(end + 1, bottom, top)) ++end;
            // Surplus glyphs are not stored but still counted, so a picture with 95 fails the
            // final test.
            if (found < kGlyphCount) {
                Glyph& glyph = m_glyphs[found];
                glyph.tTop = static_cast<float>(top) / height;
                glyph.tBottom = static_cast<float>(bottom) / height;
                // start is at least 1, because end begins at 0, so the left edge cannot fall below
                // zero.
                glyph.sLeft = static_cast<float>(start - 1) / width;
                glyph.sRight = static_cast<float>(end + 1) / width;
                glyph.present = true;
            }
            ++found;
        }
        row = bottom - 1;
    }
    return found == kGlyphCount;
}

// A non-null result may still be a glyph with present false, so callers check both.
const CFont::Glyph* CFont::glyph(unsigned char c) const {
    if (c < kFirstGlyph || c >= kFirstGlyph + kGlyphCount) return nullptr;
    return &m_glyphs[c - kFirstGlyph];
}

float CFont::glyphWidth(unsigned char c, float size) const {
    const Glyph* g = glyph(c);
    if (!g || !g->present || m_lineHeight <= 0.0f) return 0.0f;
    return (g->sRight - g->sLeft) / m_lineHeight * static_cast<float>(m_width) / static_cast<float>(m_height) * size;
}

// Moves a pen through the string and calls visit synchronously. A tab at index 4 advances 6 - 4 =
// 2 cells, one at index 6 a full 6.
void CFont::layoutText(const char* text, float size, float x, float y, bool fixedAdvance,
                       const GlyphVisitor& visit) const {
    if (!text) return;
    const float space = spaceWidth(size);
    const float cell = cellWidth(size);
    const float gapWidth = gap(size);
    const float lineStart = x;
    for (size_t i = 0; text[i] != '\0'; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == ' ') {
            x += space;
        } else if (c == '\t') {
            // Tab stops count characters of the string, not columns.
            x += cell * static_cast<float>(kTabStopChars - static_cast<int>(i % kTabStopChars));
        } else if (c == '\n') {
            y += size;
            x = lineStart + gapWidth;
        } else {
            const Glyph* glyphRect = glyph(c);
            // This is 0 for a missing glyph, which is not visited but still moves the pen by the
            // gap, plus a cell under fixed advance.
            const float w = glyphWidth(c, size);
            if (glyphRect && glyphRect->present) visit(*glyphRect, x, y, w);
            x += (fixedAdvance ? cell : w) + gapWidth;
        }
    }
}

void CFont::drawText(const char* text, float size, float x, float y, float z, float r, float g, float b, float a,
                     bool mirrored, bool fixedAdvance) const {
    if (!text || !m_texture) return;
    glEnable(GL_TEXTURE_2D);
    m_texture->bind();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    glColor4f(r, g, b, a);
    layoutText(text, size, x, y, fixedAdvance, [&](const Glyph& glyphRect, float gx, float gy, float w) {
        // Only the texture rows are swapped, so mirrored text keeps the same positions and
        // advances.
        const float tLow = mirrored ? glyphRect.tTop : glyphRect.tBottom;
        const float tHigh = mirrored ? glyphRect.tBottom : glyphRect.tTop;
        glBegin(GL_TRIANGLE_STRIP);
        glTexCoord2f(glyphRect.sLeft, tLow);
        glVertex3f(gx, gy, z);
        glTexCoord2f(glyphRect.sLeft, tHigh);
        glVertex3f(gx, gy - size, z);
        glTexCoord2f(glyphRect.sRight, tLow);
        glVertex3f(gx + w, gy, z);
        glTexCoord2f(glyphRect.sRight, tHigh);
        glVertex3f(gx + w, gy - size, z);
        glEnd();
    });
    // The state is set to fixed values, not put back as it was: a caller that needs blending or
    // texturing afterwards must enable it again.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
}

void CFont::drawOutlinedText(const char* text, float size, float x, float y, float z, float r, float g, float b,
                             float a, bool mirrored, bool fixedAdvance) const {
    // The four dark copies overlap, so squaring keeps a fading outline from building up: 0.5
    // becomes 0.25, while 1 stays 1.
    const float outlineAlpha = a * a;
    const float offsets[4][2] = {{-1.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, -1.0f}, {0.0f, 1.0f}};
    for (const auto& offset : offsets)
        drawText(text, size, x + offset[0], y + offset[1], z, 0.0f, 0.0f, 0.0f, outlineAlpha, mirrored, fixedAdvance);
    // Drawn last so that the colour blends over the dark copies.
    drawText(text, size, x, y, z, r, g, b, a, mirrored, fixedAdvance);
}

float CFont::textWidth(const char* text, float size) const {
    if (!text) return 0.0f;
    const float space = spaceWidth(size);
    const float gapWidth = gap(size);
    float width = 0.0f;
    for (const char* p = text; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        // The gap after the last glyph is included, as in layoutText without fixed advance.
        width += c == ' ' ? space : glyphWidth(c, size) + gapWidth;
    }
    return width;
}
