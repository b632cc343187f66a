/*
 * Checks the log by the bytes it leaves on disk. The fixture points the root of Paths at a scratch
 * folder, so the relative name "game.log" lands there and logText() reads it back. Messages follow
 * an openLog() call, and closeLog() adds a last line of its own.
 */
#include "app/core/log.h"

#include <string>

#include <gtest/gtest.h>

#include "files/paths.h"
#include "scratch_dir.h"

namespace {

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = scratchDir();
        Paths::setRootDirectory(dir.string());
    }
    // The root is shared by the whole process, so it is put back for the tests that follow.
    void TearDown() override { Paths::setRootDirectory(""); }

    std::string logText() const { return readBytes(dir / "game.log"); }

    std::filesystem::path dir;
};

TEST_F(LogTest, NewRunTruncatesThePreviousLog) {
    writeBytes(dir / "game.log", "Vendor: last run\nClosing Log\n");
    ASSERT_TRUE(openLog("game.log"));
    EXPECT_TRUE(std::filesystem::exists(dir / "game.log"));
    // Opening writes nothing itself: the file exists but stays empty until the first message.
    EXPECT_EQ(logText(), "");
}

TEST_F(LogTest, EveryMessageIsOneLineInOrder) {
    ASSERT_TRUE(openLog("game.log"));
    const std::string dashes(51, '-');
    logMessage("%s", dashes.c_str());
    logMessage("Vendor: %s", "Mesa");
    logMessage("Version: %s", "4.5 (Compatibility Profile) Mesa 22.3.6");
    logMessage("Renderer: %s", "llvmpipe");
    logMessage("%d%%", 100);
    closeLog();
    EXPECT_EQ(logText(), dashes + "\nVendor: Mesa\nVersion: 4.5 (Compatibility Profile) Mesa 22.3.6\n"
                                  "Renderer: llvmpipe\n100%\nClosing Log\n");
}

// Each message opens, appends and closes: a log removed while the program
// runs comes back with the next message, and nothing is held open.
TEST_F(LogTest, EachMessageReopensTheFile) {
    ASSERT_TRUE(openLog("game.log"));
    logMessage("first");
    std::filesystem::remove(dir / "game.log");
    logMessage("second");
    EXPECT_EQ(logText(), "second\n");
}

TEST_F(LogTest, UnwritableLogIsIgnored) {
    EXPECT_FALSE(openLog("no/such/folder/game.log"));
    EXPECT_FALSE(openLog(nullptr));
    // After a failed open, messages and the close must pass quietly, and the missing folders must
    // not be created.
    logMessage("nowhere to go");
    closeLog();
    EXPECT_FALSE(std::filesystem::exists(dir / "no"));
}

}  // namespace
