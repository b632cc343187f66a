/*
 * Runs the pack tool as a separate process and checks its exit status, its printed output and the
 * archives it writes. Archives are opened again with CResourcePack, so the tool's writing is
 * tested against the reader class rather than against itself. The fixture writes a small source
 * tree into a scratch folder and keeps the same bytes in a map, which serves as the expected
 * content. Tests build an archive first and assert on that step, because listing, extracting and
 * opening all depend on it.
 */
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "build_settings.h"
#include "files/resource_pack.h"
#include "scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// The status is what pclose returns, a wait status and not the plain exit code (exit 1 arrives as
// 256 on Linux), so compare it only with 0. It stays -1 when the pipe cannot be opened.
struct ToolRun {
    int status;
    std::string output;
};

// The shell splits the arguments, so paths passed in must hold no spaces. Error output is dropped,
// which leaves only standard output to compare.
ToolRun runTool(const std::string& arguments) {
    const std::string command = std::string(VELMORA_PACK_TOOL) + " " + arguments + " 2>/dev/null";
    ToolRun run{-1, ""};
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
    run.status = pclose(pipe);
    return run;
}

std::string asString(const CFileBlock& block) {
    return std::string(reinterpret_cast<const char*>(block.bytes()), block.size());
}

class PackToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = scratchDir();
        std::string binary(300, '\0');
        // 7 shares no factor with 256, so the first 256 bytes take every byte value once, zero and
        // line breaks included; i = 37 gives 259, stored as 3.
        for (size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i * 7);
        tree = {
            {"mui/font.tga", binary},
            {"mui/main_wnd.txt", "button_x 100\n"},
            {"levels/level001.txt", "width 9\n"},
            {"dat/hints/hints.xml", "<hints/>"},
            {"dat/empty.bin", ""},
        };
        for (const auto& [name, bytes] : tree) writeBytes(dir / "tree" / name, bytes);
        // Lies in the tree but stays out of the map, since no test names its folder to the tool.
        writeBytes(dir / "tree" / "wav" / "not-packed.wav", "RIFF");
    }

    std::string path(const std::string& relative) const { return (dir / relative).string(); }

    std::filesystem::path dir;
    std::map<std::string, std::string> tree;
};

TEST_F(PackToolTest, CreatedArchiveReadsBackEntryForEntryByteForByte) {
    const ToolRun run = runTool("create " + path("tree/data/data.pk") + " " + path("tree") + " dat mui levels");
    ASSERT_EQ(run.status, 0) << run.output;

    CResourcePack pack;
    pack.setKey(BuildSettings::kPackKey);
    ASSERT_TRUE(pack.open(path("tree/data/data.pk")));
    ASSERT_EQ(pack.names().size(), tree.size());
    for (const auto& [name, bytes] : tree) {
        const int index = pack.findEntry(name);
        ASSERT_GE(index, 0) << name;
        EXPECT_EQ(pack.entries()[static_cast<size_t>(index)].flag, 'y') << name;
        EXPECT_EQ(asString(pack.getFile(name)), bytes) << name;
    }
    EXPECT_LT(pack.findEntry("wav/not-packed.wav"), 0);
    // Stored enciphered: the raw archive does not hold the plain text.
    EXPECT_EQ(readBytes(dir / "tree" / "data" / "data.pk").find("button_x"), std::string::npos);
}

TEST_F(PackToolTest, PlainArchiveStoresBytesAsTheyAre) {
    ASSERT_EQ(runTool("create --plain " + path("plain.pk") + " " + path("tree") + " mui").status, 0);
    CResourcePack pack;  // no key at all
    ASSERT_TRUE(pack.open(path("plain.pk")));
    EXPECT_EQ(pack.names(), (std::vector<std::string>{"mui/font.tga", "mui/main_wnd.txt"}));
    EXPECT_EQ(pack.entries()[1].flag, 'n');
    EXPECT_EQ(asString(pack.getFile("mui/main_wnd.txt")), "button_x 100\n");
}

TEST_F(PackToolTest, ListAndExtract) {
    ASSERT_EQ(runTool("create " + path("a.pk") + " " + path("tree") + " mui levels").status, 0);
    const ToolRun list = runTool("list " + path("a.pk"));
    EXPECT_EQ(list.status, 0);
    // Sizes are right-aligned in ten columns, and folders come in command-line order: mui before
    // levels, though the map sorts them the other way.
    EXPECT_EQ(list.output,
              "       300 y mui/font.tga\n"
              "        13 y mui/main_wnd.txt\n"
              "         8 y levels/level001.txt\n");

    // The upper-case folder must still find the entry stored as mui/font.tga.
    ASSERT_EQ(runTool("extract " + path("a.pk") + " MUI/font.tga " + path("font.out")).status, 0);
    EXPECT_EQ(readBytes(dir / "font.out"), tree["mui/font.tga"]);
    const ToolRun toStdout = runTool("extract " + path("a.pk") + " levels/level001.txt");
    EXPECT_EQ(toStdout.status, 0);
    EXPECT_EQ(toStdout.output, "width 9\n");
}

TEST_F(PackToolTest, RefusesWhatItCannotDo) {
    ASSERT_EQ(runTool("create " + path("a.pk") + " " + path("tree") + " mui").status, 0);
    EXPECT_NE(runTool("extract " + path("a.pk") + " levels/level001.txt").status, 0);
    EXPECT_NE(runTool("list " + path("tree/mui/main_wnd.txt")).status, 0);
    EXPECT_NE(runTool("list " + path("none.pk")).status, 0);
    EXPECT_NE(runTool("create " + path("b.pk")).status, 0);
    EXPECT_NE(runTool("frobnicate").status, 0);
    EXPECT_NE(runTool("").status, 0);

    // The entry name comes to 126 characters: "x/", 120 letters and ".txt". Such a create must
    // fail and leave no archive behind.
    writeBytes(dir / "long" / "x" / (std::string(120, 'n') + ".txt"), "x");
    EXPECT_NE(runTool("create " + path("long.pk") + " " + path("long") + " x").status, 0);
    EXPECT_FALSE(fs::exists(dir / "long.pk"));
}

TEST_F(PackToolTest, MissingFolderIsSkippedAndOldArchiveIsNotPackedIntoItself) {
    ASSERT_EQ(runTool("create " + path("tree/mui/data.pk") + " " + path("tree") + " mui music").status, 0);
    // The second run finds the first archive inside mui; packing it would add a third name below.
    ASSERT_EQ(runTool("create " + path("tree/mui/data.pk") + " " + path("tree") + " mui music").status, 0);
    CResourcePack pack;
    pack.setKey(BuildSettings::kPackKey);
    ASSERT_TRUE(pack.open(path("tree/mui/data.pk")));
    EXPECT_EQ(pack.names(), (std::vector<std::string>{"mui/font.tga", "mui/main_wnd.txt"}));
}

}  // namespace
