/*
 * Builds a CFont from a TGA drawn in memory, then checks the glyph rectangles it found and the
 * places it gives to text. The picture helpers ink known columns, build assigns the glyphs in
 * order from '!' to '~', and layoutText hands each drawn glyph to a callback. Expected numbers
 * follow from pixel counts: a line of the standard picture is 16 pixels high, so at size 32 its
 * pixels count double.
 */
#include <gtest/gtest.h>

#include "font_picture.h"
#include "graphics/font.h"

// Texture coordinates are fractions of the picture size, so widths carry
// single-precision rounding.
#define EXPECT_CLOSE(actual, expected) EXPECT_NEAR((actual), (expected), 1e-3f)

namespace {

constexpr float kSize = 32.0f;
constexpr float kA = 8.0f;       // width of "A" at size 32: 4/400 of a 16/40 line
constexpr float kSpace = 4.0f;   // a word space: half of "A"
constexpr float kGap = 0.24f;    // between letters: 0.03 of "A"

struct Placed {
    float x, y, width;
};

// Starts at (100, 200) and keeps what the callback reports. Spaces, tabs and characters without a
// glyph don't arrive here; they show only as a shift of the next x.
std::vector<Placed> layout(const CFont& font, const char* text, bool fixedAdvance = false) {
    std::vector<Placed> placed;
    font.layoutText(text, kSize, 100.0f, 200.0f, fixedAdvance,
                    [&](const CFont::Glyph&, float x, float y, float w) { placed.push_back({x, y, w}); });
    return placed;
}

class FontMetrics : public ::testing::Test {
protected:
    void SetUp() override {
        const Bytes picture = standardFontPicture();
        ASSERT_TRUE(font.build(picture.data(), picture.size(), nullptr));
    }
    CFont font;
};

TEST_F(FontMetrics, GlyphRectangleHasOneColumnOfMarginEachSide) {
    const CFont::Glyph* bang = font.glyph('!');
    ASSERT_NE(bang, nullptr);
    // "!" is inked in columns 20 to 29, so its rectangle runs from 20 - 1 to 29 + 1, 11 columns
    // wide.
    EXPECT_CLOSE(bang->sLeft, 19.0f / 400);
    EXPECT_CLOSE(bang->sRight, 30.0f / 400);
    EXPECT_CLOSE(bang->tTop, 36.0f / 40);
    EXPECT_CLOSE(bang->tBottom, 20.0f / 40);
    EXPECT_CLOSE(font.lineHeight(), 16.0f / 40);
    EXPECT_TRUE(font.glyph('~')->present);
    EXPECT_CLOSE(font.glyph('~')->tTop, 18.0f / 40);
}

TEST_F(FontMetrics, WidthKeepsThePixelAspectRatio) {
    // 11 columns by 16 rows, scaled to a height of 32: 11 * 32 / 16 = 22.
    EXPECT_CLOSE(font.glyphWidth('!', kSize), 22.0f);
    EXPECT_CLOSE(font.spaceWidth(kSize), kSpace);
    EXPECT_CLOSE(font.gap(kSize), kGap);
}

TEST_F(FontMetrics, TextWidthCountsGapsAfterGlyphsButNotAfterSpaces) {
    EXPECT_CLOSE(font.textWidth("!", kSize), 22.0f + kGap);
    EXPECT_CLOSE(font.textWidth("  ", kSize), 2 * kSpace);
    // 8 + 0.24 for each "A" and a bare 4 for the space: 20.48.
    EXPECT_CLOSE(font.textWidth("A A", kSize), 2 * kA + kSpace + 2 * kGap);
    EXPECT_CLOSE(font.textWidth("", kSize), 0.0f);
}

TEST_F(FontMetrics, LayoutAdvancesLikeTextWidth) {
    const auto placed = layout(font, "!A");
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_CLOSE(placed[0].x, 100.0f);
    EXPECT_CLOSE(placed[0].width, 22.0f);
    EXPECT_CLOSE(placed[1].x, 100.0f + 22.0f + kGap);
    EXPECT_CLOSE(placed[1].y, 200.0f);
}

TEST_F(FontMetrics, LineFeedStartsOneGapRightOfTheLineStartAndOneSizeLower) {
    const auto placed = layout(font, "AA\nA");
    ASSERT_EQ(placed.size(), 3u);
    // The new line starts at x = 100.24, not 100; a line feed resets x and then adds a gap.
    EXPECT_CLOSE(placed[2].x, 100.0f + kGap);
    EXPECT_CLOSE(placed[2].y, 200.0f + kSize);
}

TEST_F(FontMetrics, TabStopsCountCharactersOfTheString) {
    const struct {
        const char* text;
        int glyphsBefore;
        float tabSpaces;
    } cases[] = {{"AAAA\tA", 4, 2.0f}, {"AAAAAA\tA", 6, 6.0f}, {"\tA", 0, 6.0f}, {"AAAAA\tA", 5, 1.0f}};
    for (const auto& c : cases) {
        const auto placed = layout(font, c.text);
        ASSERT_EQ(placed.size(), static_cast<size_t>(c.glyphsBefore + 1)) << c.text;
        // All four cases fit stops every six characters: after n characters a tab moves 6 - n % 6
        // widths of "A", without gaps. For n = 4 that is 100 + 4 * 8.24 + 2 * 8 = 148.96; at n = 0
        // or 6 the tab moves a full six.
        EXPECT_CLOSE(placed.back().x, 100.0f + c.glyphsBefore * (kA + kGap) + c.tabSpaces * kA) << c.text;
    }
}

// Steps are 8.24 whatever the glyph, so the 22 wide "!" reaches over the cells after it.
TEST_F(FontMetrics, FixedAdvanceMovesOneCellOfAAndGapPerCharacter) {
    const auto placed = layout(font, "!A!", true);
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_CLOSE(placed[1].x, 100.0f + kA + kGap);
    EXPECT_CLOSE(placed[2].x, 100.0f + 2 * (kA + kGap));
    EXPECT_CLOSE(placed[0].width, 22.0f);   // the glyph keeps its own width
}

TEST_F(FontMetrics, CharactersWithoutAGlyphDrawNothing) {
    // The literal is split because "\xE9A" would read the A as another hex digit. The bytes from
    // 0x80 up are negative where char is signed.
    const auto placed = layout(font, "A\x01\x80\xE9" "A");
    ASSERT_EQ(placed.size(), 2u);
    // One gap for the first "A" and one for each of the three characters that draw nothing.
    EXPECT_CLOSE(placed[1].x, 100.0f + kA + 4 * kGap);
    EXPECT_EQ(font.glyph(127), nullptr);
    EXPECT_EQ(font.glyph(32), nullptr);
}

TEST_F(FontMetrics, BadHeaderLeavesTheFontUnchanged) {
    const Bytes good = standardFontPicture();
    // Copies the good picture and spoils one byte. The width 400 is 0x190, so the zero-width case
    // must clear byte 13 as well; byte 12 alone would leave 256.
    const auto changed = [&](size_t at, unsigned char value) {
        Bytes bytes = good;
        bytes[at] = value;
        return bytes;
    };
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"run-length type", changed(2, 10)},
        {"24 bits per pixel", changed(16, 24)},
        {"colour map present", changed(1, 1)},
        {"identification field", changed(0, 4)},
        {"zero width", [&] { Bytes b = changed(12, 0); b[13] = 0; return b; }()},
        {"pixels cut short", Bytes(good.begin(), good.end() - 1)},
        {"header cut short", Bytes(good.begin(), good.begin() + 17)},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(font.build(c.bytes.data(), c.bytes.size(), nullptr)) << c.what;
        // The same font goes through all the cases, so a refused picture must not disturb the
        // glyphs built in SetUp.
        EXPECT_CLOSE(font.glyphWidth('!', kSize), 22.0f) << c.what;
    }
}

TEST(FontBuilding, BadHeaderOnAFreshFontDrawsNothing) {
    CFont font;
    Bytes bytes = standardFontPicture();
    bytes[16] = 24;
    EXPECT_FALSE(font.build(bytes.data(), bytes.size(), nullptr));
    // Not even gaps may count: two of them would already give 0.48 with the standard picture.
    EXPECT_CLOSE(font.textWidth("AB", kSize), 0.0f);
    std::vector<Placed> placed = layout(font, "AB");
    EXPECT_TRUE(placed.empty());
}

TEST(FontBuilding, TooFewGlyphsLeavesTheRestWithoutRectangles) {
    CFont font;
    const Bytes picture = standardFontPicture(10);
    // Unlike a bad header, a wrong glyph count returns false but keeps the glyphs that were found.
    // glyph() still returns an entry for the others, with present false.
    EXPECT_FALSE(font.build(picture.data(), picture.size(), nullptr));
    EXPECT_TRUE(font.glyph('!' + 9)->present);
    EXPECT_FALSE(font.glyph('!' + 10)->present);
    EXPECT_CLOSE(font.glyphWidth('!' + 10, kSize), 0.0f);
    // "*" (the tenth glyph) is drawn, "A" has no rectangle and is skipped.
    EXPECT_EQ(layout(font, "*A").size(), 1u);
}

TEST(FontBuilding, ExtraGlyphsAreIgnored) {
    CFont font;
    FontLine line{2, 18, {}};
    // Six more than the 94 characters from '!' to '~'.
    for (int j = 0; j < 100; ++j) line.glyphColumns.push_back({5 + 4 * j, 7 + 4 * j});
    const Bytes picture = fontPicture(420, 24, {line});
    EXPECT_FALSE(font.build(picture.data(), picture.size(), nullptr));
    EXPECT_TRUE(font.glyph('~')->present);
}

TEST(FontBuilding, GlyphReachingTheRightEdgeEndsThere) {
    CFont font;
    FontLine line{2, 10, {}};
    for (int j = 0; j < 93; ++j) line.glyphColumns.push_back({4 + 3 * j, 5 + 3 * j});
    const int width = 4 + 3 * 93 + 3;   // last glyph: the two columns before the edge... and the edge
    // The picture is 286 columns wide and this glyph inks 283 to 285, so no blank column follows
    // to end it. Its right side is 285 + 1 = 286, which is 1.0 as a fraction.
    line.glyphColumns.push_back({width - 3, width - 1});
    const Bytes picture = fontPicture(width, 14, {line});
    EXPECT_TRUE(font.build(picture.data(), picture.size(), nullptr));
    EXPECT_CLOSE(font.glyph('~')->sRight, 1.0f);
}

}  // namespace
