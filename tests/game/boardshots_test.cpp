// velmora-boardshots run as a separate program on shipped levels: the sheet
// has one halved board per level side by side, each showing a board, and a
// bad level list fails without writing a picture.
#include <gtest/gtest.h>

#include <png.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string kOutputDir = std::string(VELMORA_TEST_OUTPUT_DIR) + "/boardshots";

// The output path is quoted but the level list is not, so the shell splits "1 23" into two
// arguments and an empty list passes none at all. Returns the tool's exit code, or -1 if it did
// not exit normally.
int runTool(const std::string& out, const std::string& levels) {
    const std::string command = "'" + std::string(VELMORA_BOARDSHOTS_TOOL) + "' '" + out + "' " + levels;
    const int status = std::system(command.c_str());
    // std::system gives a wait status, not the exit code itself, so it has to be unpacked first.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

bool readPng(const std::string& path, Picture& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // The format must be set before PNG_IMAGE_SIZE is used, since the buffer size follows from it:
    // at three bytes a pixel, an 804x300 sheet needs 723600 bytes.
    image.format = PNG_FORMAT_RGB;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 packs the rows without padding, which the offset arithmetic in the tests
    // relies on.
    return png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) != 0;
}

// Distinct colours in the columns [left, left + width).
std::set<std::uint32_t> coloursIn(const Picture& picture, int left, int width) {
    std::set<std::uint32_t> colours;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = left; x < left + width; ++x) {
            // Byte offset of the pixel: in an 804 wide sheet, x 404 on row 1 is at (804 + 404) * 3
            // = 3624. The caller must keep left + width within the picture's width.
            const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(picture.width) + x) * 3;
            colours.insert(static_cast<std::uint32_t>(picture.rgb[at]) << 16 |
                           static_cast<std::uint32_t>(picture.rgb[at + 1]) << 8 | picture.rgb[at + 2]);
        }
    }
    return colours;
}

class Boardshots : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
        // The tool inherits these variables through std::system; the final 0 keeps a value that
        // the environment already sets.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("VELMORA_HEADLESS", "1", 0);
        std::filesystem::create_directories(kOutputDir);
    }
};

TEST_F(Boardshots, TwoLevelsMakeTwoDifferentBoardsSideBySide) {
    const std::string out = kOutputDir + "/two_boards.png";
    // A picture left by an earlier run must not pass for this run's result.
    std::filesystem::remove(out);
    ASSERT_EQ(runTool(out, "1 23"), 0);
    Picture sheet;
    ASSERT_TRUE(readPng(out, sheet)) << out;
    // Two 800x600 boards halved, 4 pixels apart.
    EXPECT_EQ(sheet.width, 804);
    EXPECT_EQ(sheet.height, 300);
    const std::set<std::uint32_t> first = coloursIn(sheet, 0, 400);
    const std::set<std::uint32_t> second = coloursIn(sheet, 404, 400);
    EXPECT_GT(first.size(), 50u) << "the first board is drawn, not one flat colour";
    EXPECT_GT(second.size(), 50u) << "the second board is drawn, not one flat colour";
    bool differ = false;
    for (int y = 0; y < sheet.height && !differ; ++y) {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(sheet.width) * 3;
        // Compares the same byte of both boards: the second starts 404 * 3 = 1212 bytes further
        // along the row. One differing byte ends both loops.
        for (size_t x = 0; x < 400 * 3 && !differ; ++x) differ = sheet.rgb[row + x] != sheet.rgb[row + 404 * 3 + x];
    }
    EXPECT_TRUE(differ) << "level 1 and level 23 have different boards";
}

TEST_F(Boardshots, ABadLevelListFailsWithoutAPicture) {
    struct Case {
        const char* levels;
        const char* why;
    };
    const Case cases[] = {
        {"", "no level at all"},
        {"0", "level numbers start at 1"},
        {"abc", "not a number"},
        {"1 5x", "a number with junk after it"},
        {"1 9999", "a level that is not shipped"},
    };
    for (const Case& c : cases) {
        const std::string out = kOutputDir + "/bad.png";
        // All cases share one file name, so each starts by clearing it.
        std::filesystem::remove(out);
        EXPECT_NE(runTool(out, c.levels), 0) << c.why;
        EXPECT_FALSE(std::filesystem::exists(out)) << c.why;
    }
}

}  // namespace
