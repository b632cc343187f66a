// The bitmap font: the printable characters "!" to "~" found in the alpha
// channel of one TGA picture (glyphs separated by transparent columns, lines
// by transparent rows, each line led by a marker), drawn at any height with
// the glyphs' pixel aspect ratio kept.
#pragma once

#include <array>
#include <cstddef>
#include <functional>

class CTexture;

class CFont {
public:
    static constexpr int kFirstGlyph = 33;   // '!'
    static constexpr int kGlyphCount = 94;   // '!' to '~'

    struct Glyph {
        float tTop = 0.0f;
        float tBottom = 0.0f;
        float sLeft = 0.0f;
        float sRight = 0.0f;
        bool present = false;   // glyphs the picture did not provide draw nothing
    };

    virtual ~CFont() = default;

    // Scans the picture and keeps the texture (not owned). True when exactly
    // 94 glyphs were found; a bad header leaves the font unchanged.
    bool build(const unsigned char* bytes, size_t length, CTexture* texture);

    // (x, y) is the lower-left corner of the first glyph; glyphs reach up to
    // y - size. Mirrored flips every glyph vertically; fixed advance moves by
    // one space width per character.
    void drawText(const char* text, float size, float x, float y, float z, float r, float g, float b, float a,
                  bool mirrored = false, bool fixedAdvance = false) const;
    // The same text over a dark outline one unit wide.
    void drawOutlinedText(const char* text, float size, float x, float y, float z, float r, float g, float b,
                          float a, bool mirrored = false, bool fixedAdvance = false) const;
    // Where drawText puts each glyph: visit(glyph, x, y, width) for every
    // character that has a glyph, with (x, y) its lower-left corner.
    using GlyphVisitor = std::function<void(const Glyph&, float x, float y, float width)>;
    void layoutText(const char* text, float size, float x, float y, bool fixedAdvance,
                    const GlyphVisitor& visit) const;
    // Advance width of the text on one line.
    float textWidth(const char* text, float size) const;

    // Width of one glyph at the given size (0 for characters without a glyph).
    float glyphWidth(unsigned char c, float size) const;
    // Spacing of well-set interface type: a word space about half as wide as
    // "A", and letters all but touching, since each glyph's rectangle already
    // carries a column of margin on either side. Fixed advance and tab stops
    // keep the width of "A" as their cell.
    static constexpr float kWordSpaceOfA = 0.5f;
    static constexpr float kGapOfA = 0.03f;
    float cellWidth(float size) const { return glyphWidth('A', size); }
    float spaceWidth(float size) const { return kWordSpaceOfA * cellWidth(size); }
    float gap(float size) const { return kGapOfA * cellWidth(size); }

    const Glyph* glyph(unsigned char c) const;
    float lineHeight() const { return m_lineHeight; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    CTexture* texture() const { return m_texture; }

private:
    CTexture* m_texture = nullptr;
    std::array<Glyph, kGlyphCount> m_glyphs{};
    float m_lineHeight = 0.0f;
    int m_width = 0;
    int m_height = 0;
};
