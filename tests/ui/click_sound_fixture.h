// A sound manager on an output nothing plays, with the button click (1001)
// registered from a short WAV written into a scratch data folder, so tests
// can ask whether a widget made its click.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/paths.h"
#include "offline_output.h"
#include "sound/sound_manager.h"
#include "ui/click_sound.h"
#include "wav_builder.h"

class ClickSoundFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = std::filesystem::path(VELMORA_TEST_OUTPUT_DIR) / "ui" /
                 ("click_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root / "wav");
        Paths::setRootDirectory(m_root.string());
        const std::vector<int16_t> samples(2 * 2000, 3000);
        const auto bytes =
            WavBuilder().format(1, 2, 44100, 16).chunk("data", WavBuilder::samples16(samples)).bytes();
        std::ofstream(m_root / "wav/btn_click.wav", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        CSoundManager& sounds = m_sounds.emplace(m_output).object();
        ASSERT_TRUE(sounds.initSound());
        ASSERT_TRUE(sounds.loadSound("wav/btn_click.wav", kClickSoundId));
    }
    void TearDown() override {
        m_sounds.reset();
        Paths::setRootDirectory("");
    }

    bool clickPlaying() const { return soundManager()->isSoundPlaying(kClickSoundId); }
    // Lets any click play out.
    void silence() { m_output.pull(4000); }

    std::filesystem::path m_root;
    COfflineOutput m_output;
    std::optional<CProgramSounds> m_sounds;  // the game's sound manager, on m_output
};
