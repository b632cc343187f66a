// Pictures written by other programs (ImageMagick, Pillow) or built byte by
// byte the way such programs write them: each case once came out wrong.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "decoded_pixels.h"
#include "graphics/image.h"
#include "image_builders.h"

namespace {

Bytes readOtherTool(const std::string& name) {
    std::ifstream file(std::string(VELMORA_SOURCE_DIR) + "/tests/graphics/data/other_tools/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

CImage decodeOtherTool(const std::string& name) {
    const Bytes file = readOtherTool(name);
    CImage image;
    EXPECT_FALSE(file.empty()) << name;
    EXPECT_TRUE(decodeImage(image, name, file.data(), file.size())) << name;
    return image;
}

// A background chunk is a hint for viewers without transparency; the game
// blends, so the alpha (own channel or transparency chunk) must survive it.
// Each picture is 4 by 2 with a top row of one opaque colour, a second
// colour, then clear.
TEST(OtherToolsPng, BackgroundChunkKeepsTransparency) {
    const struct {
        const char* file;
        int firstRed;
        int firstBlue;
        int secondAlpha;
    } cases[] = {
        {"bkgd_rgba.png", 255, 0, 128},          // ImageMagick, RGBA
        {"bkgd_grey_alpha.png", 128, 128, 128},  // ImageMagick, grey with alpha: grey first
        {"bkgd_palette_trns.png", 255, 0, 255},  // ImageMagick palette, transparency chunk
        {"bkgd_rgb_trns.png", 255, 0, 255},      // Pillow RGB, transparent colour
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const CImage image = decodeOtherTool(c.file);
        EXPECT_EQ(image.m_components, 4);
        EXPECT_EQ(image.m_layout, kLayoutRgba);
        if (image.m_components != 4) continue;
        const RgbaPicture picture = rgbaOf(image);
        EXPECT_EQ(picture.at(1, 1)[3], c.secondAlpha);
        EXPECT_EQ(picture.at(2, 1)[3], 0);
        EXPECT_EQ(picture.at(3, 0)[3], 0);
        EXPECT_EQ(picture.at(0, 1)[3], 255);
        EXPECT_NEAR(picture.at(0, 1)[0], c.firstRed, 2);
        EXPECT_NEAR(picture.at(0, 1)[2], c.firstBlue, 2);
    }
}

// Pillow's 3 by 2 picture: top row red, green, blue; bottom row white, grey
// and a half-clear black (opaque in the 24-bit files). Top-left files turn
// over so that every file gives the bottom row first.
TEST(OtherToolsTga, EveryOriginGivesTheBottomRowFirst) {
    const struct {
        const char* file;
        int lastAlpha;
    } cases[] = {
        {"top_left_rgba.tga", 128},       // type 2, 32 bits, origin bit set
        {"top_left_rgb.tga", 255},        // type 2, 24 bits
        {"top_left_rgba_rle.tga", 128},   // run-length type 10
        {"top_left_rgb_rle.tga", 255},
        {"bottom_left_rgba_rle.tga", 128},  // the usual origin, as before
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const CImage image = decodeOtherTool(c.file);
        ASSERT_EQ(image.m_width, 3);
        ASSERT_EQ(image.m_height, 2);
        const RgbaPicture picture = rgbaOf(image);
        EXPECT_EQ(picture.at(0, 1), (RgbaPixel{255, 0, 0, 255}));
        EXPECT_EQ(picture.at(1, 1), (RgbaPixel{0, 255, 0, 255}));
        EXPECT_EQ(picture.at(2, 1), (RgbaPixel{0, 0, 255, 255}));
        EXPECT_EQ(picture.at(0, 0), (RgbaPixel{255, 255, 255, 255}));
        EXPECT_EQ(picture.at(1, 0), (RgbaPixel{128, 128, 128, 255}));
        EXPECT_EQ(picture.at(2, 0), (RgbaPixel{0, 0, 0, c.lastAlpha}));
    }
}

// A DXT1 chain of a 4 by 4 picture and its 2 by 2 and 1 by 1 levels, red
// above blue, the way texture tools store mip levels below one block.
Bytes dxt1RedAboveBlueChain() {
    DdsOptions options;
    options.fourCc = "DXT1";
    options.mipCount = 3;
    Bytes file = ddsHeader(options);
    // Colour 0 red, colour 1 blue; index rows top first, two bits a pixel.
    append(file, {0x00, 0xF8, 0x1F, 0x00, 0x00, 0x00, 0x55, 0x55});  // 4 by 4
    append(file, {0x00, 0xF8, 0x1F, 0x00, 0x00, 0x05, 0x00, 0x00});  // 2 by 2
    append(file, {0x00, 0xF8, 0x1F, 0x00, 0x00, 0x00, 0x00, 0x00});  // 1 by 1
    return file;
}

// One DXT5 block of a picture 3 pixels high: two red rows above a blue one,
// opaque above clear.
Bytes dxt5RedAboveBlueThreeHigh() {
    DdsOptions options;
    options.height = 3;
    Bytes file = ddsHeader(options);
    // Alpha 255 and 0, index 1 (clear) for the third row; then the colours.
    append(file, {0xFF, 0x00, 0x00, 0x00, 0x00, 0x49, 0x02, 0x00, 0x00, 0xF8, 0x1F, 0x00, 0x00, 0x00, 0x55, 0x00});
    return file;
}

// Red above blue (ImageMagick's files and the chain above): every level,
// however small or however its height splits into blocks, comes out blue row
// first. A height of 6 cannot be flipped as blocks and is decoded to RGBA.
TEST(OtherToolsDds, EveryDxtLevelIsTurnedOver) {
    const struct {
        const char* what;
        Bytes file;
        size_t level;  // 0: the picture, 1...: its stored mip levels
        int width;
        int height;
    } cases[] = {
        {"ImageMagick DXT1 8 by 8", readOtherTool("dxt1_mips.dds"), 0, 8, 8},
        {"DXT5 4 by 3, alpha too", dxt5RedAboveBlueThreeHigh(), 0, 4, 3},
        {"ImageMagick DXT5 4 by 6", readOtherTool("dxt5_4x6.dds"), 0, 4, 6},
        {"chain, 4 by 4", dxt1RedAboveBlueChain(), 0, 4, 4},
        {"chain, 2 by 2 level", dxt1RedAboveBlueChain(), 1, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CImage image;
        ASSERT_TRUE(decodeImage(image, "levels.dds", c.file.data(), c.file.size()));
        ASSERT_LT(c.level, image.m_mipLevels.size() + 1);
        const RgbaPicture picture = c.level == 0 ? rgbaOf(image) : rgbaOf(image, image.m_mipLevels[c.level - 1]);
        ASSERT_EQ(picture.width, c.width);
        ASSERT_EQ(picture.height, c.height);
        for (int column = 0; column < c.width; ++column) {
            EXPECT_GT(picture.at(column, 0)[2], 200) << column;
            EXPECT_LT(picture.at(column, 0)[0], 50) << column;
            EXPECT_GT(picture.at(column, c.height - 1)[0], 200) << column;
            EXPECT_LT(picture.at(column, c.height - 1)[2], 50) << column;
        }
    }
    const CImage threeHigh = [] {
        const Bytes file = dxt5RedAboveBlueThreeHigh();
        CImage image;
        decodeImage(image, "three.dds", file.data(), file.size());
        return image;
    }();
    EXPECT_TRUE(threeHigh.m_compressed);
    EXPECT_EQ(rgbaOf(threeHigh).at(0, 0)[3], 0);
    EXPECT_EQ(rgbaOf(threeHigh).at(0, 2)[3], 255);
    const CImage partial = decodeOtherTool("dxt5_4x6.dds");
    EXPECT_FALSE(partial.m_compressed);
    EXPECT_EQ(partial.m_layout, kLayoutRgba);
    EXPECT_NEAR(rgbaOf(partial).at(0, 0)[3], 127, 1);
    EXPECT_EQ(rgbaOf(partial).at(0, 5)[3], 255);
}

// One pixel of red 10, green 20, blue 30, alpha 40, stored in the byte order
// the masks name, as texture tools write them.
TEST(OtherToolsDds, ColourMasksGiveTheByteOrder) {
    const struct {
        const char* what;
        uint32_t flags;
        uint32_t bits;
        uint32_t masks[4];
        Bytes stored;
        RgbaPixel expected;
    } cases[] = {
        {"RGBA", 0x41, 32, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}, {10, 20, 30, 40}, {10, 20, 30, 40}},
        {"BGRA", 0x41, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, {30, 20, 10, 40}, {10, 20, 30, 40}},
        {"ARGB", 0x41, 32, {0xFF00, 0xFF0000, 0xFF000000, 0xFF}, {40, 10, 20, 30}, {10, 20, 30, 40}},
        {"RGBX", 0x40, 32, {0xFF, 0xFF00, 0xFF0000, 0}, {10, 20, 30, 99}, {10, 20, 30, 255}},
        {"RGB", 0x40, 24, {0xFF, 0xFF00, 0xFF0000, 0}, {10, 20, 30}, {10, 20, 30, 255}},
        {"BGR", 0x40, 24, {0xFF0000, 0xFF00, 0xFF, 0}, {30, 20, 10}, {10, 20, 30, 255}},
        {"no masks: BGRA", 0x41, 32, {0, 0, 0, 0}, {30, 20, 10, 40}, {10, 20, 30, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DdsOptions options;
        options.width = 1;
        options.height = 1;
        options.flags = c.flags;
        options.fourCc = "";
        options.bitsPerPixel = c.bits;
        std::copy(std::begin(c.masks), std::end(c.masks), options.masks);
        Bytes file = ddsHeader(options);
        append(file, c.stored);
        CImage image;
        ASSERT_TRUE(decodeImage(image, "masks.dds", file.data(), file.size()));
        EXPECT_EQ(rgbaOf(image).at(0, 0), c.expected);
    }

    DdsOptions splitBits;
    splitBits.flags = 0x41;
    splitBits.fourCc = "";
    splitBits.bitsPerPixel = 32;
    splitBits.masks[0] = 0x3FF00000;  // ten bits a channel: not one byte each
    splitBits.masks[1] = 0xFFC00;
    splitBits.masks[2] = 0x3FF;
    splitBits.masks[3] = 0xC0000000;
    Bytes file = ddsHeader(splitBits);
    append(file, Bytes(4 * 4 * 4, 7));
    CImage image;
    EXPECT_FALSE(decodeImage(image, "ten_bits.dds", file.data(), file.size()));
}

// An alpha-only file (a glyph sheet, a mask) stays transparent where its
// alpha is 0: white with the stored alpha. Luminance stays luminance.
TEST(OtherToolsDds, AlphaOnlyIsTransparentLuminanceIsOpaque) {
    const struct {
        const char* what;
        uint32_t flags;
        uint32_t alphaMask;
        int32_t layout;
        RgbaPixel first;
    } cases[] = {
        {"alpha flag", 0x2, 0xFF, kLayoutRgba, {255, 255, 255, 0}},
        {"alpha pixels flag", 0x1, 0xFF, kLayoutRgba, {255, 255, 255, 0}},
        {"luminance", 0x20000, 0, kLayoutLuminance, {0, 0, 0, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DdsOptions options;
        options.width = 2;
        options.height = 2;
        options.flags = c.flags;
        options.fourCc = "";
        options.bitsPerPixel = 8;
        options.masks[3] = c.alphaMask;
        Bytes file = ddsHeader(options);
        append(file, {200, 100, 0, 50});  // top row first in the file
        CImage image;
        ASSERT_TRUE(decodeImage(image, "a8.dds", file.data(), file.size()));
        EXPECT_EQ(image.m_layout, c.layout);
        const RgbaPicture picture = rgbaOf(image);
        EXPECT_EQ(picture.at(0, 0), c.first);
        if (c.layout == kLayoutRgba) {
            EXPECT_EQ(picture.at(1, 0)[3], 50);
            EXPECT_EQ(picture.at(0, 1)[3], 200);
        }
    }
}

}  // namespace
