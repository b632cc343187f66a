/*
 * Builds DDS files in memory, decodes them and checks sizes, layouts and stored bytes, down to the
 * order of pixel rows inside a compressed block. ddsHeader turns a DdsOptions into the first 128
 * bytes, a test appends its surfaces in file order, and decodeImage fills a CImage with the base
 * surface in m_pixels and the smaller levels in m_mipLevels. Marked blocks carry their number in
 * their bytes, so a block in the wrong place shows as a wrong byte.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "graphics/image.h"
#include "image_builders.h"
#include "test_log.h"

namespace {

Bytes slice(const Bytes& bytes, size_t from, size_t count) {
    return Bytes(bytes.begin() + from, bytes.begin() + from + count);
}

// Level sizes of a DXT5 chain starting at 16 by 16: 16, 8, 4, 2, 1 pixels.
Bytes dxt5Chain(uint32_t mipCount, size_t levelsPresent) {
    DdsOptions options;
    options.width = 16;
    options.height = 16;
    // Set apart from levelsPresent, so that a header can promise more levels than the file holds.
    options.mipCount = mipCount;
    Bytes file = ddsHeader(options);
    // A block covers 4 by 4 pixels and smaller levels still take a whole one: 16 by 16 needs 4 * 4
    // = 16 blocks, 8 by 8 needs 4, the rest one each. levelsPresent must not pass 5, the length of
    // this table.
    const size_t blocks[] = {16, 4, 1, 1, 1};
    unsigned char mark = 0;
    for (size_t level = 0; level < levelsPresent; ++level)
        for (size_t b = 0; b < blocks[level]; ++b) append(file, markedBlock(16, mark++));
    return file;
}

// The header's count includes the base, so five levels become the base in m_pixels and four
// entries in m_mipLevels.
TEST(DdsDecoding, Dxt5WithFiveMipLevelsGivesFourStoredLevels) {
    const Bytes file = dxt5Chain(5, 5);
    CImage image;
    ASSERT_TRUE(decodeImage(image, "chain.dds", file.data(), file.size()));
    EXPECT_EQ(image.m_width, 16);
    EXPECT_EQ(image.m_height, 16);
    EXPECT_TRUE(image.m_compressed);
    EXPECT_EQ(image.m_layout, kLayoutDxt5);
    EXPECT_EQ(image.m_components, 4);
    EXPECT_EQ(image.m_byteSize, 256);
    ASSERT_EQ(image.m_mipLevels.size(), 4u);
    const int sizes[][3] = {{8, 8, 64}, {4, 4, 16}, {2, 2, 16}, {1, 1, 16}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(image.m_mipLevels[i].width, sizes[i][0]);
        EXPECT_EQ(image.m_mipLevels[i].height, sizes[i][1]);
        EXPECT_EQ(image.m_mipLevels[i].byteSize, sizes[i][2]);
        EXPECT_EQ(image.m_mipLevels[i].data.size(), static_cast<size_t>(sizes[i][2]));
    }
}

// The header promises nine levels each time, though 16 by 16 pixels allow only five. With just the
// base present decoding still succeeds and m_mipLevels stays empty.
TEST(DdsDecoding, ShortMipChainStopsAtTheEndOfTheFile) {
    for (size_t present = 1; present <= 5; ++present) {
        const Bytes file = dxt5Chain(9, present);
        CImage image;
        ASSERT_TRUE(decodeImage(image, "short.dds", file.data(), file.size())) << present;
        EXPECT_EQ(image.m_mipLevels.size(), present - 1);
    }
}

TEST(DdsDecoding, Dxt1BlockRowsSwapAndEveryBlockFlipsInside) {
    DdsOptions options;
    options.width = 8;
    options.height = 12;   // three block rows: the middle one flips in place
    options.fourCc = "DXT1";
    Bytes file = ddsHeader(options);
    for (unsigned char mark = 0; mark < 6; ++mark) append(file, markedBlock(8, mark));
    CImage image;
    ASSERT_TRUE(decodeImage(image, "flip.dds", file.data(), file.size()));
    EXPECT_EQ(image.m_components, 3);
    EXPECT_EQ(image.m_layout, kLayoutDxt1);
    const auto flipped = [](unsigned char mark) {
        Bytes b = markedBlock(8, mark);
        // Bytes 0 to 3 are the block's two colours and stay; bytes 4 to 7 hold one pixel row of
        // indices each and reverse. Mark 4 goes from 40 41 42 43 44 45 46 47 to 40 41 42 43 47 46
        // 45 44 in hex.
        return Bytes{b[0], b[1], b[2], b[3], b[7], b[6], b[5], b[4]};
    };
    const unsigned char expectedOrder[] = {4, 5, 2, 3, 0, 1};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(slice(image.m_pixels, i * 8, 8), flipped(expectedOrder[i])) << "block " << i;
}

TEST(DdsDecoding, Dxt3AndDxt5AlphaRowsAreReversed) {
    DdsOptions options;
    options.fourCc = "DXT3";
    Bytes dxt3 = ddsHeader(options);
    append(dxt3, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 9, 9, 9, 9, 0xA1, 0xA2, 0xA3, 0xA4});
    CImage image;
    ASSERT_TRUE(decodeImage(image, "alpha3.dds", dxt3.data(), dxt3.size()));
    // DXT3 spends two alpha bytes on each pixel row, so whole pairs change places and keep their
    // inner order.
    EXPECT_EQ(image.m_pixels,
              (Bytes{0x07, 0x08, 0x05, 0x06, 0x03, 0x04, 0x01, 0x02, 9, 9, 9, 9, 0xA4, 0xA3, 0xA2, 0xA1}));

    options.fourCc = "DXT5";
    Bytes dxt5 = ddsHeader(options);
    // Alpha index rows 0x123, 0x456, 0x789, 0xABC (12 bits each, row 0 lowest).
    append(dxt5, {0xF0, 0x0F, 0x23, 0x61, 0x45, 0x89, 0xC7, 0xAB, 9, 9, 9, 9, 0xA1, 0xA2, 0xA3, 0xA4});
    ASSERT_TRUE(decodeImage(image, "alpha5.dds", dxt5.data(), dxt5.size()));
    // The two alpha end values stay. The 12-bit rows don't fall on byte borders, so reversing them
    // moves half bytes: 0xABC, now lowest, gives BC and the A of 9A, then 0x789 gives the 9 and
    // 78. The image is reused, so the first picture's bytes must be replaced too.
    EXPECT_EQ(image.m_pixels,
              (Bytes{0xF0, 0x0F, 0xBC, 0x9A, 0x78, 0x56, 0x34, 0x12, 9, 9, 9, 9, 0xA4, 0xA3, 0xA2, 0xA1}));
}

TEST(DdsDecoding, UncompressedRowsArePaddedAndFlipped) {
    DdsOptions options;
    options.width = 3;
    options.height = 2;
    options.flags = 0x40;
    options.fourCc = "";
    options.bitsPerPixel = 24;
    Bytes file = ddsHeader(options);
    append(file, {1, 1, 1, 2, 2, 2, 3, 3, 3, /* second row */ 4, 4, 4, 5, 5, 5, 6, 6, 6});
    CImage image;
    ASSERT_TRUE(decodeImage(image, "bgr.dds", file.data(), file.size()));
    EXPECT_EQ(image.m_layout, kLayoutBgr);
    EXPECT_EQ(image.m_components, 3);
    EXPECT_FALSE(image.m_compressed);
    EXPECT_EQ(image.m_rowAlignment, 4);
    // Rows are packed in the file, 3 * 3 = 9 bytes each; the decoder fills each up with zeros to
    // 12, the next multiple of 4.
    EXPECT_EQ(image.m_pixels, (Bytes{4, 4, 4, 5, 5, 5, 6, 6, 6, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 0, 0, 0}));
    EXPECT_EQ(image.m_byteSize, 24);
}

TEST(DdsDecoding, PixelFormatsMapToLayouts) {
    const struct {
        uint32_t flags;
        uint32_t bits;
        int32_t layout;
        int32_t components;
    } cases[] = {{0x41, 32, kLayoutBgra, 4}, {0x40, 32, kLayoutBgra, 4}, {0x20000, 8, kLayoutLuminance, 1}};
    for (const auto& c : cases) {
        DdsOptions options;
        options.flags = c.flags;
        options.bitsPerPixel = c.bits;
        options.fourCc = "";
        Bytes file = ddsHeader(options);
        append(file, Bytes(4 * 4 * c.components, 7));
        CImage image;
        ASSERT_TRUE(decodeImage(image, "format.dds", file.data(), file.size())) << c.flags;
        EXPECT_EQ(image.m_layout, c.layout);
        EXPECT_EQ(image.m_components, c.components);
    }
}

TEST(DdsDecoding, CubeMapKeepsTheFirstFace) {
    DdsOptions options;
    options.fourCc = "DXT1";
    options.caps2 = 0x200 | 0xFC00;
    Bytes file = ddsHeader(options);
    for (unsigned char face = 0; face < 6; ++face) append(file, markedBlock(8, face));
    CImage image;
    ASSERT_TRUE(decodeImage(image, "cube.dds", file.data(), file.size()));
    // Eight bytes are one face of the six. Its first byte tells which, 0 for face 0 and 16 for
    // face 1, and is a colour byte that the flip doesn't move.
    EXPECT_EQ(image.m_pixels.size(), 8u);
    EXPECT_EQ(image.m_pixels[0], markedBlock(8, 0)[0]);
}

TEST(DdsDecoding, BadFilesGiveAnEmptyImageAndOneLogLine) {
    DdsOptions unknownCode;
    unknownCode.fourCc = "ATI2";
    DdsOptions sixteenBit;
    sixteenBit.flags = 0x40;
    sixteenBit.bitsPerPixel = 16;
    DdsOptions zeroWidth;
    zeroWidth.width = 0;
    // Multiplied in 32 bits these two sides would wrap round to 1, a tiny picture instead of a
    // huge one.
    DdsOptions huge;
    huge.width = 0xFFFFFFFF;
    huge.height = 0xFFFFFFFF;
    // Given a full 16-byte block below, so that only the magic is wrong; baseCutShort lacks just
    // the last byte of its block.
    Bytes badMagic = ddsHeader(DdsOptions());
    badMagic[3] = 'X';
    append(badMagic, Bytes(16, 0));
    Bytes baseCutShort = ddsHeader(DdsOptions());
    append(baseCutShort, Bytes(15, 0));
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"header cut short", slice(ddsHeader(DdsOptions()), 0, 100)},
        {"wrong magic", badMagic},
        {"unknown compression", ddsHeader(unknownCode)},
        {"16-bit pixels", ddsHeader(sixteenBit)},
        {"zero width", ddsHeader(zeroWidth)},
        {"huge size claimed", ddsHeader(huge)},
        {"base surface cut short", baseCutShort},
    };
    for (const auto& c : cases) {
        TestLog log("decode_bad_dds");
        CImage image;
        EXPECT_FALSE(decodeImage(image, "bad.dds", c.bytes.data(), c.bytes.size())) << c.what;
        EXPECT_TRUE(image.m_pixels.empty()) << c.what;
        EXPECT_EQ(image.m_width, 0) << c.what;
        EXPECT_EQ(log.linesMentioning("bad.dds").size(), 1u) << c.what;
    }
}

TEST(DdsDecoding, ReadsTheFileFromDiskWhenNoBytesAreGiven) {
    const std::string path = std::string(VELMORA_TEST_OUTPUT_DIR) + "/disk.dds";
    const Bytes file = dxt5Chain(3, 3);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before decodeImage reads it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
    CImage image;
    ASSERT_TRUE(decodeImage(image, path, nullptr, 0));
    EXPECT_EQ(image.m_mipLevels.size(), 2u);
}

}  // namespace
