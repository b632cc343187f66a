// Window description files: widgets placed from named numbers, missing keys
// and files falling back to 0 or to the window's default, comments ignored.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "files/paths.h"
#include "files/resource_pack.h"
#include "ui/button.h"
#include "ui/track_bar.h"
#include "ui/window_file.h"

namespace {

// Each test gets a directory named after itself, emptied before use, so files left by an earlier
// run or another test cannot stand in for missing ones.
class WindowFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = std::filesystem::path(VELMORA_TEST_OUTPUT_DIR) / "ui" /
                 ("window_file_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(m_root);
        // The subdirectory has to exist before write() is called, because opening an output stream
        // does not create directories.
        std::filesystem::create_directories(m_root / "mui");
        Paths::setRootDirectory(m_root.string());
    }
    // The root is set through a static call and outlives the fixture, so it is replaced here to
    // keep later tests from reading this test's directory.
    void TearDown() override { Paths::setRootDirectory(""); }

    void write(const std::string& name, const std::string& text) {
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before a test loads it. Binary mode keeps the line ends as written on every platform.
        std::ofstream(m_root / name, std::ios::binary) << text;
    }

    std::filesystem::path m_root;
    CMainPack m_pack;  // no archive: the loose files of m_root
};

// The text also covers several pairs on one line, a quoted number and a comment after a value.
TEST_F(WindowFileTest, WidgetsArePlacedFromTheirThreeKeys) {
    write("mui/main_wnd.txt",
          "m_game_btn.x 120 m_game_btn.y 80.75 m_game_btn.z 2\n"
          "m_help_btn.x 130   // m_help_btn.y 200\n"
          "m_help_btn.z 1 // a comment after a value\n"
          "m_top_btn.x \"40.5\" m_top_btn.y abc m_top_btn.z 3\n");
    const CPropertyFile file = loadWindowFile("mui/main_wnd.txt");

    const struct {
        const char* name;
        float x, y, z;
    } cases[] = {
        {"m_game_btn", 120.0f, 80.75f, 2.0f},
        {"m_help_btn", 130.0f, 0.0f, 1.0f},   // y commented out: the top edge
        {"m_top_btn", 40.5f, 0.0f, 3.0f},     // a value that is no number counts as 0
        {"m_quit_game_btn", 0.0f, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        CButton button(nullptr, nullptr);
        // Starting from -1 shows that a 0 was really written by placeWidget and is not just what
        // the button held before.
        button.m_x = button.m_y = button.m_z = -1.0f;
        placeWidget(button, file, c.name);
        EXPECT_FLOAT_EQ(button.m_x, c.x) << c.name;
        EXPECT_FLOAT_EQ(button.m_y, c.y) << c.name;
        EXPECT_FLOAT_EQ(button.m_z, c.z) << c.name;
    }
}

// The edges are 10.9 + 10 = 20.9 and 20.9 + 10 = 30.9, so hits run from 10 to 20 across and 20 to
// 30 down. Rounding would move the left edge to 11 and lose the first point.
TEST_F(WindowFileTest, AFractionalPositionIsKeptForDrawingAndTruncatedForHits) {
    write("mui/options_wnd.txt", "m_close_btn.x 10.9 m_close_btn.y 20.9");
    CButton button(nullptr, nullptr);
    button.m_width = 10.0f;
    button.m_height = 10.0f;
    placeWidget(button, loadWindowFile("mui/options_wnd.txt"), "m_close_btn");
    EXPECT_FLOAT_EQ(button.m_x, 10.9f);
    EXPECT_TRUE(button.contains(10, 20));
    EXPECT_TRUE(button.contains(20, 30));
    EXPECT_FALSE(button.contains(21, 30));
}

TEST_F(WindowFileTest, WindowNumbersTakeTheirDefaultsWhenMissing) {
    write("mui/top_wnd.txt", "m_score_space 380\nm_font_size x\n");
    const CPropertyFile file = loadWindowFile("mui/top_wnd.txt");
    EXPECT_FLOAT_EQ(windowNumber(file, "m_score_space", 400.0f), 380.0f);
    EXPECT_FLOAT_EQ(windowNumber(file, "m_num_space", 30.0f), 30.0f);
    // Text that is no number gives the caller's default here, whereas placeWidget turns it into 0.
    EXPECT_FLOAT_EQ(windowNumber(file, "m_font_size", 10.0f), 10.0f);
}

TEST_F(WindowFileTest, AMissingFileLeavesEveryPositionAtZero) {
    // Nothing was written, and SetUp emptied the directory, so the load finds no file and yields
    // an empty set of values instead of failing.
    const CPropertyFile file = loadWindowFile("mui/custom_wnd.txt");
    EXPECT_TRUE(file.values().empty());
    CTrackBar bar(nullptr, nullptr);
    bar.m_x = 5.0f;
    placeWidget(bar, file, "m_level_track_bar");
    EXPECT_FLOAT_EQ(bar.m_x, 0.0f);
    EXPECT_FLOAT_EQ(windowNumber(file, "m_score_space", 400.0f), 400.0f);
}

}  // namespace
