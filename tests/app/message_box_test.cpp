// A headless run must never block on a message box: the text goes to the log.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/core/log.h"
#include "app/platform/platform_system.h"

namespace {

// The log must be open before the box is shown, as that is where the text goes. It is read back
// while still open for writing, so the text has to reach the file before showMessageBox returns.
TEST(MessageBox, HeadlessRunWritesTheTextToTheLog) {
    const std::string logPath = std::string(VELMORA_TEST_OUTPUT_DIR) + "/message_box_test.log";
    ASSERT_TRUE(openLog(logPath.c_str()));
    setenv("VELMORA_HEADLESS", "1", 1);
    // Stops the test here if the flag is not seen, before a real box could wait for a click.
    ASSERT_TRUE(Platform::isHeadless());
    Platform::showMessageBox("Velmora", "Sound device could not be opened");

    std::ifstream in(logPath);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("Sound device could not be opened"), std::string::npos) << text.str();
}

// The variable changes between the calls, so isHeadless must read it anew each time and not keep
// its first answer. Both "0" and unset mean not headless.
TEST(MessageBox, HeadlessFlagIsReadFromTheEnvironment) {
    setenv("VELMORA_HEADLESS", "0", 1);
    EXPECT_FALSE(Platform::isHeadless());
    unsetenv("VELMORA_HEADLESS");
    EXPECT_FALSE(Platform::isHeadless());
    setenv("VELMORA_HEADLESS", "1", 1);
    EXPECT_TRUE(Platform::isHeadless());
}

}  // namespace
