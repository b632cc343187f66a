/*
 * Feeds TGA, PNG and JPEG data to decodeImage and checks the pixels, or that a refused file leaves
 * nothing behind. TGA files are put together in memory, while PNG and JPEG samples come from the
 * data directory through readFixture. decodeImage picks the decoder from the name it is given and
 * takes the bytes from the caller; with length 0 it reads the named file instead. pixelAt and
 * expectEmpty do the checking, and TestLog counts the messages that name the file.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "graphics/image.h"
#include "image_builders.h"
#include "test_log.h"

namespace {

// A file that can't be opened gives an empty result, not an error.
Bytes readFixture(const std::string& name) {
    std::ifstream file(std::string(VELMORA_SOURCE_DIR) + "/tests/graphics/data/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// RGBA of the pixel at (column, row) of a packed image, row 0 = bottom row.
std::vector<int> pixelAt(const CImage& image, int column, int row) {
    // Counts rows of exactly width * components bytes, with no padding: in a 4 pixel wide RGBA
    // image, column 1 of row 1 starts at (4 + 1) * 4 = 20. The result has one entry per component,
    // so index 3 exists only for four-component images.
    const size_t at = (static_cast<size_t>(row) * image.m_width + column) * image.m_components;
    std::vector<int> value;
    for (int c = 0; c < image.m_components; ++c) value.push_back(image.m_pixels.at(at + c));
    return value;
}

// What a failed decode must leave: no size, no pixels and no mip levels.
void expectEmpty(const CImage& image) {
    EXPECT_EQ(image.m_width, 0);
    EXPECT_EQ(image.m_height, 0);
    EXPECT_TRUE(image.m_pixels.empty());
    EXPECT_TRUE(image.m_mipLevels.empty());
}

// The case of the letters doesn't matter and no dot is needed: a bare "g" already counts as JPEG.
// PNG names end in "g" too, so they must be recognised by more than that letter. The empty name
// checks that nothing is read before its start.
TEST(ImageFormatChoice, FollowsTheLastCharactersOfTheName) {
    const struct {
        const char* name;
        ImageFormat format;
    } cases[] = {
        {"mui/font.tga", ImageFormat::Tga}, {"MUI/FONT.TGA", ImageFormat::Tga}, {"a.png", ImageFormat::Png},
        {"A.PNG", ImageFormat::Png},        {"a.jpg", ImageFormat::Jpeg},       {"a.jpeg", ImageFormat::Jpeg},
        {"a.JPEG", ImageFormat::Jpeg},      {"a.dds", ImageFormat::Dds},        {"a.bmp", ImageFormat::None},
        {"", ImageFormat::None},            {"g", ImageFormat::Jpeg},           {"n", ImageFormat::None},
    };
    for (const auto& c : cases) EXPECT_EQ(imageFormatForName(c.name), c.format) << c.name;
}

TEST(ImageDecoding, NameWithoutFormatGivesEmptyImageAndLogLine) {
    TestLog log("decode_unknown_name");
    // A good TGA, so the refusal can come only from the name: the contents aren't used to guess a
    // format.
    const Bytes bytes = tga(2, 1, 1, 24, {1, 2, 3});
    CImage image;
    EXPECT_FALSE(decodeImage(image, "art/picture.bmp", bytes.data(), bytes.size()));
    expectEmpty(image);
    EXPECT_EQ(log.linesMentioning("art/picture.bmp").size(), 1u);
}

TEST(TgaDecoding, TwentyFourBitPixelsBecomeOpaqueRgbaInStoredRowOrder) {
    // Stored B, G, R; first stored row is the bottom row of the picture.
    const Bytes file = tga(2, 2, 2, 24, {10, 20, 30, 40, 50, 60, /* row 2 */ 1, 2, 3, 4, 5, 6});
    CImage image;
    ASSERT_TRUE(decodeImage(image, "two.tga", file.data(), file.size()));
    EXPECT_EQ(image.m_width, 2);
    EXPECT_EQ(image.m_height, 2);
    EXPECT_EQ(image.m_components, 4);
    EXPECT_EQ(image.m_layout, kLayoutRgba);
    // 2 * 2 pixels of 4 bytes; the file itself holds only 3 per pixel.
    EXPECT_EQ(image.m_byteSize, 16);
    EXPECT_FALSE(image.m_compressed);
    EXPECT_EQ(pixelAt(image, 0, 0), (std::vector<int>{30, 20, 10, 255}));
    EXPECT_EQ(pixelAt(image, 1, 0), (std::vector<int>{60, 50, 40, 255}));
    EXPECT_EQ(pixelAt(image, 0, 1), (std::vector<int>{3, 2, 1, 255}));
    EXPECT_EQ(pixelAt(image, 1, 1), (std::vector<int>{6, 5, 4, 255}));
}

TEST(TgaDecoding, ThirtyTwoBitPixelsKeepTheirAlphaAndGreyIsSpread) {
    const Bytes rgba = tga(2, 1, 1, 32, {10, 20, 30, 40});
    CImage image;
    ASSERT_TRUE(decodeImage(image, "a.TGA", rgba.data(), rgba.size()));
    EXPECT_EQ(pixelAt(image, 0, 0), (std::vector<int>{30, 20, 10, 40}));

    // Decoded into the image used above, so size and pixels of the first picture must be replaced.
    // Each grey value fills red, green and blue, and alpha becomes 255.
    const Bytes grey = tga(3, 2, 1, 8, {7, 200});
    ASSERT_TRUE(decodeImage(image, "grey.tga", grey.data(), grey.size()));
    EXPECT_EQ(pixelAt(image, 0, 0), (std::vector<int>{7, 7, 7, 255}));
    EXPECT_EQ(pixelAt(image, 1, 0), (std::vector<int>{200, 200, 200, 255}));
}

TEST(TgaDecoding, RunLengthPacketsContinueAcrossRowEnds) {
    // 3 by 2: a run of 4 red pixels (fills row 0 and the first pixel of row 1),
    // then a raw packet of 2 pixels.
    Bytes file = tgaHeader(10, 3, 2, 24);
    // The top bit marks a run and the low seven bits hold the count less one: 0x83 repeats one
    // pixel 3 + 1 = 4 times. The pixel is stored B, G, R, so 0, 0, 255 is red.
    append(file, {0x83, 0, 0, 255});
    // Without the top bit the packet is raw: 0x01 means 1 + 1 = 2 pixels follow, blue and then
    // green.
    append(file, {0x01, 255, 0, 0, 0, 255, 0});
    CImage image;
    ASSERT_TRUE(decodeImage(image, "rle.tga", file.data(), file.size()));
    for (int column = 0; column < 3; ++column) EXPECT_EQ(pixelAt(image, column, 0), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(image, 0, 1), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(image, 1, 1), (std::vector<int>{0, 0, 255, 255}));
    EXPECT_EQ(pixelAt(image, 2, 1), (std::vector<int>{0, 255, 0, 255}));
}

// A run that is too long counts as success: the first two pixels are written and the other 126
// dropped. Writing them all would overrun the 8 bytes of the picture.
TEST(TgaDecoding, RunLongerThanThePictureStopsAtTheLastPixel) {
    Bytes file = tgaHeader(10, 2, 1, 32);
    append(file, {0xFF, 1, 2, 3, 4});   // a run of 128 for a 2-pixel picture
    CImage image;
    ASSERT_TRUE(decodeImage(image, "long_run.tga", file.data(), file.size()));
    EXPECT_EQ(image.m_pixels.size(), 8u);
    EXPECT_EQ(pixelAt(image, 1, 0), (std::vector<int>{3, 2, 1, 4}));
}

// Descriptor 0x20 says that the first stored row is the top one. The rows 1, 2, 3 must come out as
// 3, 2, 1, with the middle row in place.
TEST(TgaDecoding, TopDownFileIsTurnedBottomRowFirst) {
    Bytes file = tgaHeader(2, 1, 3, 24, 0x20);
    append(file, {1, 1, 1, 2, 2, 2, 3, 3, 3});
    CImage image;
    ASSERT_TRUE(decodeImage(image, "topdown.tga", file.data(), file.size()));
    EXPECT_EQ(pixelAt(image, 0, 0)[0], 3);
    EXPECT_EQ(pixelAt(image, 0, 1)[0], 2);
    EXPECT_EQ(pixelAt(image, 0, 2)[0], 1);
}

TEST(TgaDecoding, IdentificationFieldIsSkipped) {
    Bytes file = tgaHeader(2, 1, 1, 24);
    // Byte 0 is the length of a field between header and pixels. If it were not skipped, 'a', 'b',
    // 'c' would be read as the pixel.
    file[0] = 3;
    append(file, {'a', 'b', 'c', 9, 8, 7});
    CImage image;
    ASSERT_TRUE(decodeImage(image, "id.tga", file.data(), file.size()));
    EXPECT_EQ(pixelAt(image, 0, 0), (std::vector<int>{7, 8, 9, 255}));
}

TEST(TgaDecoding, BadFilesGiveAnEmptyImageAndOneLogLine) {
    Bytes identificationPastEnd = tga(2, 1, 1, 24, {1, 2, 3});
    // The file is 18 + 3 = 21 bytes long, but its pixels would start at 18 + 200 = 218.
    identificationPastEnd[0] = 200;
    Bytes rleCutShort = tgaHeader(10, 4, 4, 24);
    append(rleCutShort, {0x81, 1, 2, 3, 0x05, 1, 2, 3});   // raw packet promises 6 pixels, gives 1
    // A width of 0 needs no pixel bytes, so comparing lengths alone would let the "no pixels" case
    // through. The huge one claims 65535 * 65535 * 4 bytes, about 17 GB, which doesn't fit in 32
    // bits, and brings four.
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"shorter than a header", Bytes(10, 0)},
        {"pixels cut short", tga(2, 2, 2, 24, {1, 2, 3, 4, 5, 6})},
        {"run-length data cut short", rleCutShort},
        {"colour-mapped type", tga(1, 1, 1, 8, {0})},
        {"run-length grey type", tga(11, 1, 1, 8, {0, 0})},
        {"16-bit depth", tga(2, 1, 1, 16, {0, 0})},
        {"8-bit run-length", tga(10, 1, 1, 8, {0, 0})},
        {"no pixels", tga(2, 0, 5, 24, {})},
        {"identification past the end", identificationPastEnd},
        {"huge size claimed", tga(2, 65535, 65535, 32, {1, 2, 3, 4})},
    };
    for (const auto& c : cases) {
        TestLog log("decode_bad_tga");
        CImage image;
        EXPECT_FALSE(decodeImage(image, "bad.tga", c.bytes.data(), c.bytes.size())) << c.what;
        expectEmpty(image);
        // Exactly one line per case: a silent refusal fails here, and so does a message written
        // twice.
        EXPECT_EQ(log.linesMentioning("bad.tga").size(), 1u) << c.what;
    }
}

TEST(PngDecoding, PaletteWithTransparencyBecomesRgba) {
    const Bytes file = readFixture("palette_trns.png");
    CImage image;
    ASSERT_TRUE(decodeImage(image, "palette_trns.png", file.data(), file.size()));
    EXPECT_EQ(image.m_width, 4);
    EXPECT_EQ(image.m_height, 2);
    EXPECT_EQ(image.m_components, 4);
    EXPECT_EQ(image.m_layout, kLayoutRgba);
    EXPECT_EQ(image.m_byteSize, 32);
    // The picture's top row (red, green, clear, clear) comes second.
    EXPECT_EQ(pixelAt(image, 0, 1), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(image, 1, 1), (std::vector<int>{0, 255, 0, 255}));
    // Only alpha is checked for clear pixels; their colour is left open.
    EXPECT_EQ(pixelAt(image, 2, 1)[3], 0);
    EXPECT_EQ(pixelAt(image, 3, 0), (std::vector<int>{0, 0, 255, 255}));
    EXPECT_EQ(pixelAt(image, 0, 0)[3], 0);
}

TEST(PngDecoding, GreyBecomesRgbWithThreeComponents) {
    const Bytes file = readFixture("grey.png");
    CImage image;
    ASSERT_TRUE(decodeImage(image, "grey.png", file.data(), file.size()));
    EXPECT_EQ(image.m_components, 3);
    EXPECT_EQ(image.m_layout, kLayoutRgb);
    // Rows of 4 * 3 = 12 bytes are already a multiple of four, so this size would be the same with
    // or without padding to 4.
    EXPECT_EQ(image.m_byteSize, 4 * 2 * 3);
    EXPECT_EQ(pixelAt(image, 0, 1), (std::vector<int>{255, 255, 255}));
    EXPECT_EQ(pixelAt(image, 3, 0), (std::vector<int>{0, 0, 0}));
    const std::vector<int> middle = pixelAt(image, 1, 0);
    // The middle grey may be off by two; red and blue must still be equal, as the one grey value
    // is copied into each component.
    EXPECT_NEAR(middle[0], 127, 2);
    EXPECT_EQ(middle[0], middle[2]);
}

// Found by fuzzing: a text chunk claiming 1.2 GB in a file of 200 bytes. It
// used to be allocated and cleared in full before the file ran out; it is now
// skipped in small reads, and the file still fails as truncated.
TEST(PngDecoding, TextChunkClaimingMoreThanTheFileFailsCleanly) {
    const Bytes file = readFixture("text_chunk_past_end.png");
    CImage image;
    EXPECT_FALSE(decodeImage(image, "text_chunk_past_end.png", file.data(), file.size()));
    expectEmpty(image);
}

TEST(JpegDecoding, GreyFileGivesOneComponentLuminance) {
    const Bytes file = readFixture("grey.jpg");
    CImage image;
    // The name ends in .jpeg though the sample is a .jpg; both lead to the same decoder.
    ASSERT_TRUE(decodeImage(image, "grey.jpeg", file.data(), file.size()));
    EXPECT_EQ(image.m_width, 8);
    EXPECT_EQ(image.m_height, 8);
    EXPECT_EQ(image.m_components, 1);
    EXPECT_EQ(image.m_layout, kLayoutLuminance);
    EXPECT_EQ(image.m_byteSize, 64);
    // White square in the top-left corner of the picture: the upper rows here.
    EXPECT_GT(pixelAt(image, 1, 6)[0], 230);
    EXPECT_NEAR(pixelAt(image, 6, 1)[0], 77, 12);
}

// Cuts each sample at every length from one byte to one short of the whole. Losing only the last
// byte must fail too, even where the pixels before it are complete.
TEST(ImageDecoding, EveryTruncationOfAGoodFileFailsCleanly) {
    const struct {
        const char* name;
        Bytes bytes;
    } files[] = {
        {"cut.png", readFixture("palette_trns.png")},
        {"cut_grey.png", readFixture("grey.png")},
        {"cut.jpg", readFixture("grey.jpg")},
        {"cut.tga", tga(2, 2, 2, 32, Bytes(16, 9))},
    };
    for (const auto& f : files) {
        // An empty sample would send the next call to the disk, as length 0 means reading the
        // named file.
        ASSERT_FALSE(f.bytes.empty()) << f.name;
        CImage whole;
        // The whole file must decode first, or the failures below would say nothing about the
        // cuts.
        ASSERT_TRUE(decodeImage(whole, f.name, f.bytes.data(), f.bytes.size())) << f.name;
        // Starts at 1 because length 0 isn't an empty file to decodeImage but a request to read
        // from disk.
        for (size_t length = 1; length < f.bytes.size(); ++length) {
            // Each prefix in a buffer of its own, so reading past it is caught.
            const Bytes prefix(f.bytes.begin(), f.bytes.begin() + length);
            TestLog log("decode_truncated");
            CImage image;
            EXPECT_FALSE(decodeImage(image, f.name, prefix.data(), prefix.size())) << f.name << " " << length;
            expectEmpty(image);
            EXPECT_EQ(log.linesMentioning(f.name).size(), 1u) << f.name << " " << length;
        }
    }
}

TEST(ImageDecoding, CorruptCompressedDataFailsCleanly) {
    Bytes png = readFixture("grey.png");
    Bytes jpeg = readFixture("grey.jpg");
    // Damage the middle of the files, past their headers.
    for (size_t i = png.size() / 2; i < png.size() / 2 + 8; ++i) png[i] ^= 0x5A;
    // Keeps the first 20 bytes and the last two, so the file still starts and ends like a JPEG
    // while all between is 0xFF.
    for (size_t i = 20; i < jpeg.size() - 2; ++i) jpeg[i] = 0xFF;
    const std::pair<const char*, Bytes*> cases[] = {{"bad.png", &png}, {"bad.jpg", &jpeg}};
    for (const auto& [name, bytes] : cases) {
        TestLog log("decode_corrupt");
        CImage image;
        EXPECT_FALSE(decodeImage(image, name, bytes->data(), bytes->size())) << name;
        expectEmpty(image);
        EXPECT_EQ(log.linesMentioning(name).size(), 1u) << name;
    }
}

TEST(ImageDecoding, LengthZeroReadsTheNamedFileFromDisk) {
    const std::string path = std::string(VELMORA_TEST_OUTPUT_DIR) + "/from_disk.tga";
    const Bytes file = tga(2, 1, 1, 24, {1, 2, 3});
    // The temporary stream closes the file at the end of this statement; only then is all of it
    // sure to be there for the decoder to read.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
    CImage image;
    ASSERT_TRUE(decodeImage(image, path, nullptr, 0));
    EXPECT_EQ(pixelAt(image, 0, 0), (std::vector<int>{3, 2, 1, 255}));

    TestLog log("decode_missing");
    // image still holds the pixel decoded above, so a missing file must also clear what an earlier
    // call left.
    EXPECT_FALSE(decodeImage(image, "no/such/picture.png", nullptr, 0));
    expectEmpty(image);
    EXPECT_EQ(log.linesMentioning("no/such/picture.png").size(), 1u);
}

}  // namespace
