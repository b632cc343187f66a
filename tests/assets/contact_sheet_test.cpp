// Runs the contact sheet tool on the generated tree in a real window: it must
// load every picture, sprite and the font through the game's own code without
// one logged failure, and its pages must show something.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "data_tree.h"

namespace {

// Runs the tool on a tree and checks its log and its pages.
void drawTree(const std::string& tree, const std::string& out) {
    std::remove(out.c_str());
    // In a sanitizer build the tool keeps memory errors fatal and inherits
    // this process's sanitizer options: with the GL driver preloaded they let
    // the runtime come second in the library list, and the leak check stays
    // on (scripts/window_leak_env.sh says why the driver must stay loaded).
    // Without that preload SDL unloads the driver at exit and its last blocks
    // would be reported from nameless frames, so leak checking is off for the
    // tool alone.
    const char* inherited = std::getenv("ASAN_OPTIONS");
    std::string options = inherited ? inherited : "";
    const char* preload = std::getenv("LD_PRELOAD");
    if (preload == nullptr || std::string(preload).find("_dri.so") == std::string::npos)
        options += options.empty() ? "detect_leaks=0" : ":detect_leaks=0";
    const std::string command = "ASAN_OPTIONS='" + options + "' timeout -s KILL 120 \"" +
                                DataTree::path("velmora-contact-sheet") + "\" \"" + tree + "\" \"" + out + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    // The log holds the driver's block and the closing line; any file the game
    // code could not read or decode would add a line naming it.
    std::ifstream log(tree + "/contact_sheet.log");
    ASSERT_TRUE(log.good());
    int lines = 0;
    for (std::string line; std::getline(log, line);) {
        ++lines;
        for (const char* kind : {".tga", ".png", ".jpg", ".spr", ".xml", ".txt", "not found"})
            EXPECT_EQ(line.find(kind), std::string::npos) << line;
    }
    EXPECT_LE(lines, 8);

    CImage sheet;
    std::ifstream file(out, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(decodeImage(sheet, "contact_sheet.png", reinterpret_cast<const unsigned char*>(bytes.data()),
                            bytes.size()));
    ASSERT_EQ(sheet.m_width, 800);
    ASSERT_EQ(sheet.m_height % 600, 0);
    ASSERT_GE(sheet.m_height / 600, 5);
    // Every page holds many distinct colours: pictures, not an empty clear.
    for (int page = 0; page < sheet.m_height / 600; ++page) {
        std::set<unsigned> colours;
        for (int y = page * 600; y < (page + 1) * 600; y += 3)
            for (int x = 0; x < 800; x += 3) {
                const unsigned char* p = &sheet.m_pixels[(static_cast<size_t>(y) * 800 + x) * sheet.m_components];
                colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
            }
        EXPECT_GT(colours.size(), 500u) << "page " << page;
    }
}

TEST(ContactSheet, DrawsTheWholeTreeThroughTheGameCodeWithoutAFailure) {
    drawTree(VELMORA_DATA_DIR, std::string(VELMORA_TEST_OUTPUT_DIR) + "/contact_sheet.png");
}

// The same from the resource pack alone, with no loose folder beside it.
TEST(ContactSheet, DrawsTheWholeTreeFromThePackAlone) {
    if (!DataTree::exists("data/data.pk")) GTEST_SKIP() << "no data/data.pk: the pack tool is not built";
    const std::filesystem::path tree = std::filesystem::path(VELMORA_TEST_OUTPUT_DIR) / "pack_only";
    std::filesystem::remove_all(tree);
    std::filesystem::create_directories(tree / "data");
    std::filesystem::copy_file(DataTree::path("data/data.pk"), tree / "data" / "data.pk");
    drawTree(tree.string(), std::string(VELMORA_TEST_OUTPUT_DIR) + "/contact_sheet_from_pack.png");
}

}  // namespace
