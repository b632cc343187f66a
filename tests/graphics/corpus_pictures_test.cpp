// Real pictures from other Debian packages and pictures other tools wrote
// from them (tests/corpus, sources and licences in its README), decoded by
// the game and by Pillow and compared pixel by pixel. The game stores the
// bottom row first, Pillow the top row first; the comparison turns one over.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "decoded_pixels.h"
#include "graphics/image.h"

namespace {

const std::string kCorpus = std::string(VELMORA_SOURCE_DIR) + "/tests/corpus/";

struct Reference {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;  // top row first
};

// Pillow's reading of the file, through the corpus's reference script.
bool referenceDecode(const std::string& path, Reference& out) {
    const std::string command = "/usr/bin/python3 '" + kCorpus + "reference_picture.py' '" + path + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), &pclose);
    if (!pipe) return false;
    if (std::fscanf(pipe.get(), "%d %d", &out.width, &out.height) != 2 || std::fgetc(pipe.get()) != '\n') return false;
    out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
    return std::fread(out.rgba.data(), 1, out.rgba.size(), pipe.get()) == out.rgba.size();
}

class CorpusPictures : public ::testing::TestWithParam<const char*> {};

TEST_P(CorpusPictures, GameAndPillowAgreePixelByPixel) {
    const char* name = GetParam();
    const std::string path = kCorpus + name;
    std::ifstream file(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty()) << path;

    CImage image;
    ASSERT_TRUE(decodeImage(image, name, bytes.data(), bytes.size()));
    const RgbaPicture game = rgbaOf(image);
    Reference reference;
    ASSERT_TRUE(referenceDecode(path, reference)) << "Pillow (python3-pil) could not read " << path;
    ASSERT_EQ(game.width, reference.width);
    ASSERT_EQ(game.height, reference.height);

    size_t differing = 0;
    for (int row = 0; row < game.height; ++row) {
        for (int column = 0; column < game.width; ++column) {
            const RgbaPixel& ours = game.at(column, game.height - 1 - row);
            const unsigned char* theirs = &reference.rgba[(static_cast<size_t>(row) * game.width + column) * 4];
            for (int k = 0; k < 4; ++k) {
                if (ours[k] != theirs[k] && differing++ < 5)
                    ADD_FAILURE() << "pixel " << column << ", " << row << " (from the top), channel " << k << ": game "
                                  << ours[k] << ", Pillow " << int(theirs[k]);
            }
        }
    }
    EXPECT_EQ(differing, 0u);
}

// DXT pictures are compared after the test's own block decoding (the game
// hands blocks to the driver); it rounds as Pillow does.
const char* const kPictures[] = {
    "assimp_this_way_up.png",  "assimp_test.png",          "assimp_arrow.png",
    "assimp_partial_coating_alpha.png", "git_favicon.png", "git_logo.png",
    "assimp_engineflare1.jpg", "assimp_wal67ar_small.jpg", "assimp_top.tga",
    "pil_partial_coating_top_left_rle.tga", "pil_git_logo_top_left.tga", "im_arrow_dxt5_mips.dds",
    "im_wal67ar_dxt1_250.dds", "im_git_logo_bgra.dds",    "pil_engineflare1_rgb.dds",
};

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusPictures, ::testing::ValuesIn(kPictures),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

}  // namespace
