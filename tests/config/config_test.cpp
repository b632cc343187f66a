/*
 * Checks how the settings file is read, applied and written, with each test working in its own
 * directory. Tests put chosen keys into data/dx.cfg through CPropertyFile or let CConfig save it,
 * then load it and compare fields. Part of the state lives outside CConfig: sound inversion and
 * the sound switch are read back from CSoundManager, and volume from the music player. A missing
 * file and a missing key lead to different defaults, so the two are tested separately.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "app/config.h"
#include "build_settings.h"
#include "files/paths.h"
#include "files/property_file.h"
#include "offline_output.h"
#include "sound/sound_manager.h"

namespace {

const int kKeyLength = static_cast<int>(std::strlen(BuildSettings::kConfigKey));

class ConfigTest : public ::testing::Test {
protected:
    // The directory carries the test's name, so tests do not see each other's files, and it is
    // emptied first in case an earlier run left one. The fixture's members are already constructed
    // at this point, so loading has to wait until the root is set.
    void SetUp() override {
        m_root = std::filesystem::path(VELMORA_TEST_OUTPUT_DIR) /
                 ("config_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root / "data");
        Paths::setRootDirectory(m_root.string());
    }
    // The root directory is not held by the fixture, so it would otherwise carry over into the
    // next test.
    void TearDown() override { Paths::setRootDirectory(""); }

    // Writes a file holding exactly the given keys, since it starts from an empty CPropertyFile. A
    // failed ASSERT here ends only this helper, not the test that called it.
    void writeConfig(const std::map<std::string, int>& keys) {
        CPropertyFile file;
        for (const auto& entry : keys) file.setInt(entry.first, entry.second);
        ASSERT_TRUE(file.save("data/dx.cfg", BuildSettings::kConfigKey, kKeyLength));
    }
    CPropertyFile readConfig() {
        CPropertyFile file;
        EXPECT_TRUE(file.load("data/dx.cfg", true, BuildSettings::kConfigKey, kKeyLength));
        return file;
    }
    // Every key a save writes, with ordinary values.
    static std::map<std::string, int> fullFile() {
        // Eleven keys, the count the save test expects. Window size, full screen, volume and level
        // differ from the defaults, so a key that is not read shows up as a wrong value.
        return {{"m_window_width", 1024}, {"m_window_height", 700}, {"x", 40}, {"y", 30},
                {"m_sound", 1}, {"m_hints", 0}, {"m_show_dragons", 1}, {"m_sound_invert", 0},
                {"m_is_full_screen_loaded", 0}, {"m_music_volume", 20}, {"m_level", 12}};
    }

    std::filesystem::path m_root;
    // Declared before the objects that are constructed with it, so it is created first and
    // destroyed last.
    COfflineOutput m_output;
    CSoundManager m_sounds{m_output};
    CConfig m_config{m_output, nullptr};
};

TEST_F(ConfigTest, WithoutAFileEveryDefaultStaysAndItIsTheFirstStart) {
    // Returns false for a missing file, yet the fields below remain usable as they are.
    EXPECT_FALSE(m_config.load(&m_sounds));
    EXPECT_TRUE(m_config.m_is_full_screen_loaded);
    EXPECT_EQ(m_config.m_window_width, 800);
    EXPECT_EQ(m_config.m_window_height, 600);
    EXPECT_TRUE(m_config.m_sound);
    EXPECT_FALSE(m_config.m_hints);
    EXPECT_TRUE(m_config.m_first_start);  // the game screen shows hints because of it
    EXPECT_TRUE(m_config.m_show_dragons);
    EXPECT_EQ(m_config.m_music_volume, 40);
    EXPECT_EQ(m_config.m_level, 3);
    EXPECT_EQ(m_config.m_back_key, 27);
    EXPECT_EQ(m_config.m_confirm_key, 13);
    EXPECT_FALSE(m_sounds.isInverted());
}

TEST_F(ConfigTest, AFullFileIsReadKeyByKey) {
    writeConfig(fullFile());
    ASSERT_TRUE(m_config.load(&m_sounds));
    EXPECT_FALSE(m_config.m_first_start);
    EXPECT_EQ(m_config.m_window_width, 1024);
    EXPECT_EQ(m_config.m_window_height, 700);
    // The position is stored under the short keys "x" and "y", unlike the size, whose keys match
    // the field names.
    EXPECT_EQ(m_config.m_window_left, 40);
    EXPECT_EQ(m_config.m_window_top, 30);
    EXPECT_FALSE(m_config.m_is_full_screen_loaded);
    EXPECT_FALSE(m_config.m_hints);
    EXPECT_EQ(m_config.m_music_volume, 20);
    EXPECT_EQ(m_config.m_level, 12);
}

TEST_F(ConfigTest, WindowSizesBelow100AreReplacedByTheLogicalSize) {
    struct Case { int width, height, expectedWidth, expectedHeight; };
    // Width and height are judged separately: 1024 x 99 keeps its width and gets only the height
    // 600. The limit itself is accepted, so 100 x 100 stays.
    for (const Case c : {Case{50, 600, 800, 600}, Case{1024, 99, 1024, 600}, Case{100, 100, 100, 100},
                         Case{-5, 0, 800, 600}}) {
        auto keys = fullFile();
        keys["m_window_width"] = c.width;
        keys["m_window_height"] = c.height;
        writeConfig(keys);
        // A new object for each case, so that no value can be left over from the one before.
        CConfig config(m_output, nullptr);
        ASSERT_TRUE(config.load(&m_sounds));
        EXPECT_EQ(config.m_window_width, c.expectedWidth) << c.width;
        EXPECT_EQ(config.m_window_height, c.expectedHeight) << c.height;
    }
}

TEST_F(ConfigTest, FlagsFollowTheirOwnRules) {
    // "m_sound" and "m_hints" are on only for exactly 1; the others for anything but 0.
    struct Case { const char* key; int value; bool on; };
    const Case cases[] = {
        {"m_sound", 1, true}, {"m_sound", 2, false}, {"m_sound", 0, false},
        {"m_hints", 1, true}, {"m_hints", 2, false},
        {"m_show_dragons", 2, true}, {"m_show_dragons", 0, false},
        {"m_is_full_screen_loaded", 2, true}, {"m_is_full_screen_loaded", 0, false},
        {"m_sound_invert", 3, true}, {"m_sound_invert", 0, false},
    };
    for (const Case& c : cases) {
        auto keys = fullFile();
        // Only the key under test changes, so the other flags keep their ordinary values.
        keys[c.key] = c.value;
        writeConfig(keys);
        CConfig config(m_output, nullptr);
        CSoundManager sounds(m_output);
        ASSERT_TRUE(config.load(&sounds));
        // Gathers the flags under their file keys so that one check serves every case. Inversion
        // comes from the sound manager because CConfig hands it over during load.
        const std::map<std::string, bool> read = {
            {"m_sound", config.m_sound}, {"m_hints", config.m_hints}, {"m_show_dragons", config.m_show_dragons},
            {"m_is_full_screen_loaded", config.m_is_full_screen_loaded}, {"m_sound_invert", sounds.isInverted()}};
        EXPECT_EQ(read.at(c.key), c.on) << c.key << " = " << c.value;
    }
}

TEST_F(ConfigTest, MissingKeysInAnExistingFileTakeTheFileDefaults) {
    // Unlike the first start, a file without "m_hints" turns hints on, and a
    // file without window keys opens the logical size at the corner.
    writeConfig({{"m_sound", 1}, {"m_level", 7}});
    ASSERT_TRUE(m_config.load(&m_sounds));
    EXPECT_TRUE(m_config.m_hints);
    // A missing key counts as inverted here, while without any file the sound manager stays as it
    // was. The flags that are on for anything but 0 all come out on when their key is absent.
    EXPECT_TRUE(m_sounds.isInverted());
    EXPECT_TRUE(m_config.m_is_full_screen_loaded);
    EXPECT_TRUE(m_config.m_show_dragons);
    EXPECT_EQ(m_config.m_window_width, 800);
    EXPECT_EQ(m_config.m_window_height, 600);
    EXPECT_EQ(m_config.m_window_left, 0);
    EXPECT_EQ(m_config.m_music_volume, 40);
    EXPECT_EQ(m_config.m_level, 7);
}

TEST_F(ConfigTest, SaveWritesEveryKeyScrambledAndLoadsBack) {
    // The values differ from the defaults, so the reload at the end cannot succeed by leaving
    // fields untouched.
    m_config.m_window_width = 1000;
    m_config.m_window_height = 650;
    m_config.m_sound = false;
    m_config.m_hints = true;
    m_config.m_show_dragons = false;
    m_config.m_music_volume = 33;
    m_config.m_level = 42;
    m_sounds.setInverted(true);
    // Position and full screen are taken from this state at save time, while the size comes from
    // the config's own fields.
    CConfig::WindowState window;
    window.outerLeft = 120;
    window.outerTop = 80;
    window.fullScreen = true;
    ASSERT_TRUE(m_config.save(window, &m_sounds));

    std::ifstream raw(m_root / "data/dx.cfg", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>());
    // A readable key name in the raw bytes would mean the file was written as plain text.
    EXPECT_EQ(bytes.find("m_level"), std::string::npos) << "the file is scrambled";

    const CPropertyFile file = readConfig();
    EXPECT_EQ(file.values().size(), 11u);
    EXPECT_EQ(file.getInt("x", -1), 120);
    EXPECT_EQ(file.getInt("y", -1), 80);
    EXPECT_EQ(file.getInt("m_is_full_screen_loaded", -1), 1);
    EXPECT_EQ(file.getInt("m_sound_invert", -1), 1);

    // Fresh objects, so whatever they hold after loading must have come from the file.
    CConfig again(m_output, nullptr);
    CSoundManager sounds(m_output);
    ASSERT_TRUE(again.load(&sounds));
    EXPECT_EQ(again.m_window_width, 1000);
    EXPECT_EQ(again.m_window_height, 650);
    EXPECT_EQ(again.m_window_left, 120);
    EXPECT_EQ(again.m_window_top, 80);
    EXPECT_FALSE(again.m_sound);
    EXPECT_TRUE(again.m_hints);
    EXPECT_FALSE(again.m_show_dragons);
    EXPECT_TRUE(again.m_is_full_screen_loaded);
    EXPECT_EQ(again.m_music_volume, 33);
    EXPECT_EQ(again.m_level, 42);
    EXPECT_TRUE(sounds.isInverted());
}

TEST_F(ConfigTest, AMinimizedOrIconicWindowLeavesTheFourWindowKeysOut) {
    struct Case { bool minimized, iconic; };
    // Either flag alone is enough to leave the keys out. A later load then falls back to 800 x
    // 600, as with any file lacking them.
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        CConfig::WindowState window;
        window.minimizedByProgram = c.minimized;
        window.iconic = c.iconic;
        ASSERT_TRUE(m_config.save(window, &m_sounds));
        const CPropertyFile file = readConfig();
        for (const char* key : {"m_window_width", "m_window_height", "x", "y"})
            EXPECT_FALSE(file.has(key)) << key;
        EXPECT_TRUE(file.has("m_level"));
        // Eleven keys less the four for the window. The full-screen flag is not among those left
        // out.
        EXPECT_EQ(file.values().size(), 7u);
    }
}

TEST_F(ConfigTest, ApplyPushesSoundAndMusicSettings) {
    // A value of 2 switches sound off, as only 1 turns it on. 80 lies above the player's maximum,
    // so it shows the clamp to 64.
    writeConfig({{"m_sound", 2}, {"m_music_volume", 80}});
    ASSERT_TRUE(m_config.load(&m_sounds));
    m_config.apply(&m_sounds);
    EXPECT_FALSE(m_sounds.isEnabled());
    CMusicPlayer& music = *m_config.m_music_player;
    EXPECT_TRUE(music.isOutputOpen());
    EXPECT_EQ(music.volume(), 64);  // clamped when applied
    EXPECT_TRUE(music.isEnabled());
    // Applying opens the output and sets the volume but starts no piece.
    EXPECT_FALSE(music.isPlaying());
}

TEST_F(ConfigTest, ApplyingVolumeZeroSwitchesMusicOff) {
    writeConfig({{"m_music_volume", 0}});
    ASSERT_TRUE(m_config.load(&m_sounds));
    m_config.apply(&m_sounds);
    EXPECT_FALSE(m_config.m_music_player->isEnabled());
    // The file has no "m_sound" key, which counts as on, so silencing the music leaves the sound
    // effects enabled.
    EXPECT_TRUE(m_sounds.isEnabled());
}

}  // namespace
