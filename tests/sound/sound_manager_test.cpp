/*
 * Runs CSoundManager on an output that mixes only when a test pulls frames, so playback can be
 * checked as exact sample values. The fixture writes constant-valued WAV files into a scratch
 * root, and the manager then loads them by relative path and plays them by id. Pulled audio is
 * interleaved stereo, so the left sample of frame n is out[n * 2]. Failure boxes are diverted into
 * g_shown, where tests count them and read their text.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/paths.h"
#include "offline_output.h"
#include "sound/sound_manager.h"
#include "sound/sound_message.h"
#include "wav_builder.h"

namespace {

// Holds copies of both strings, so an entry stays valid after the reporting call has returned.
struct Shown { std::string text, caption; };
std::vector<Shown> g_shown;
void recordBox(const char* text, const char* caption) { g_shown.push_back({text, caption}); }

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per test name, emptied first: a file left by an earlier run could make a load
        // succeed that a test expects to fail.
        m_root = std::filesystem::path(VELMORA_TEST_OUTPUT_DIR) /
                 ("sound_manager_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root / "wav");
        Paths::setRootDirectory(m_root.string());
        // The list is global and outlives the fixture; uncleared, boxes from an earlier test would
        // spoil the counts.
        g_shown.clear();
        SoundMessage::setShowFunction(&recordBox);
    }
    void TearDown() override {
        SoundMessage::setShowFunction(nullptr);
        Paths::setRootDirectory("");
    }

    // A 16-bit stereo file at the mixer's rate holding one constant value.
    void writeWav(const std::string& name, int16_t value, size_t frames) {
        // Two samples per frame: 1000 frames need 2000 values, which is 4000 bytes of data.
        const std::vector<int16_t> samples(frames * 2, value);
        const auto bytes = WavBuilder().format(1, 2, 44100, 16).chunk("data", WavBuilder::samples16(samples)).bytes();
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before loadSound opens it.
        std::ofstream(m_root / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                             static_cast<std::streamsize>(bytes.size()));
    }

    std::filesystem::path m_root;
    // As a fixture member it outlives the CSoundManager that a test builds on it as a local.
    COfflineOutput m_output;
};

TEST_F(SoundManagerTest, TwoRequestsWithoutRestartInOneFramePlayOnce) {
    writeWav("wav/pick.wav", 8000, 1000);
    CSoundManager sounds(m_output);
    ASSERT_TRUE(sounds.loadSound("wav/pick.wav", 101));
    sounds.playSound(101, false, false);
    m_output.pull(300);
    sounds.playSound(101, false, false);  // still playing: not interrupted, not doubled
    sounds.playSound(101, false, false);
    // 300 of the 1000 frames are already gone, so frames 0 to 699 still sound and frame 700 is
    // silent. A restart would have lasted through frame 799.
    const auto out = m_output.pull(800);
    EXPECT_EQ(out[0], 8000);
    EXPECT_EQ(out[699 * 2], 8000);
    EXPECT_EQ(out[700 * 2], 0) << "a second copy would have kept it going";
    EXPECT_FALSE(sounds.isSoundPlaying(101));
}

TEST_F(SoundManagerTest, RestartCutsTheSoundOffAndPlaysItFromTheStart) {
    writeWav("wav/boom.wav", 5000, 1000);
    CSoundManager sounds(m_output);
    ASSERT_TRUE(sounds.loadSound("wav/boom.wav", 102));
    sounds.playSound(102, true, false);
    m_output.pull(600);
    sounds.playSound(102, true, false);
    // Continuing the first run would end after 400 frames; sound at frame 999 and silence at frame
    // 1000 show a full new run.
    const auto out = m_output.pull(1100);
    EXPECT_EQ(out[999 * 2], 5000);
    EXPECT_EQ(out[1000 * 2], 0);
}

TEST_F(SoundManagerTest, LoopingSoundKeepsPlaying) {
    writeWav("wav/hum.wav", 300, 50);
    CSoundManager sounds(m_output);
    ASSERT_TRUE(sounds.loadSound("wav/hum.wav", 103));
    sounds.playSound(103, true, true);
    // 500 frames from a 50-frame file take ten passes; the index checked below is the right-hand
    // sample of the last frame.
    const auto out = m_output.pull(500);
    EXPECT_EQ(out[499 * 2 + 1], 300);
    EXPECT_TRUE(sounds.isSoundPlaying(103));
}

TEST_F(SoundManagerTest, DisabledEffectsStayLoadedAndPlayWhenEnabledAgain) {
    writeWav("wav/click.wav", 1200, 100);
    CSoundManager sounds(m_output);
    ASSERT_TRUE(sounds.loadSound("wav/click.wav", 1001));
    sounds.setEnabled(false);
    sounds.playSound(1001, true, false);
    EXPECT_EQ(m_output.pull(10)[0], 0);
    // There is no second loadSound, so what plays next is the registration made before disabling.
    sounds.setEnabled(true);
    sounds.playSound(1001, true, false);
    EXPECT_EQ(m_output.pull(10)[0], 1200);
}

TEST_F(SoundManagerTest, ASecondFileUnderTheSameIdReplacesTheFirst) {
    writeWav("wav/a.wav", 1000, 100);
    writeWav("wav/b.wav", 2000, 100);
    CSoundManager sounds(m_output);
    ASSERT_TRUE(sounds.loadSound("wav/a.wav", 104));
    sounds.playSound(104, true, true);
    ASSERT_TRUE(sounds.loadSound("wav/b.wav", 104));
    // The first sound is gone from the mixer, even though it was looping.
    EXPECT_EQ(m_output.pull(10)[0], 0);
    sounds.playSound(104, true, false);
    EXPECT_EQ(m_output.pull(10)[0], 2000);
}

TEST_F(SoundManagerTest, AMissingFileShowsTheBoxOncePerFileAndKeepsTheRegistry) {
    writeWav("wav/ok.wav", 700, 100);
    CSoundManager sounds(m_output);
    ASSERT_TRUE(sounds.loadSound("wav/ok.wav", 105));
    // Three failures give two boxes: the repeat of missing.wav is silent even though its id
    // differs, so the file counts and not the id.
    EXPECT_FALSE(sounds.loadSound("wav/missing.wav", 105));
    EXPECT_FALSE(sounds.loadSound("wav/missing.wav", 106));
    EXPECT_FALSE(sounds.loadSound("wav/other.wav", 107));
    ASSERT_EQ(g_shown.size(), 2u);
    EXPECT_EQ(g_shown[0].text, "Failure creating the SoundManager.");
    EXPECT_EQ(g_shown[0].caption, "CSoundManager");
    EXPECT_FALSE(sounds.isRegistered(106));
    sounds.playSound(105, true, false);  // the old sound under 105 survived the failure
    EXPECT_EQ(m_output.pull(1)[0], 700);
    sounds.playSound(107, true, false);  // unregistered: ignored
}

TEST_F(SoundManagerTest, AnUnplayableEncodingIsAFailureToo) {
    // The container is well formed and only the encoding, compressed 4-bit ADPCM, is refused.
    const auto bytes = WavBuilder().format(2, 1, 22050, 4, std::vector<unsigned char>(32, 0), true)
                           .chunk("data", {1, 2, 3, 4}).bytes();
    std::ofstream(m_root / "wav/adpcm.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    CSoundManager sounds(m_output);
    EXPECT_FALSE(sounds.loadSound("wav/adpcm.wav", 108));
    EXPECT_EQ(g_shown.size(), 1u);
}

TEST_F(SoundManagerTest, WithoutADeviceTheGameRunsSilentlyAndLoadsAnyway) {
    writeWav("wav/ok.wav", 700, 100);
    COfflineOutput noDevice(false);
    CSoundManager sounds(noDevice);
    // The missing device is reported by the return value alone; loading still succeeds, playing is
    // harmless and no box appears.
    EXPECT_FALSE(sounds.initSound());
    EXPECT_TRUE(sounds.loadSound("wav/ok.wav", 101));
    sounds.playSound(101, true, false);
    EXPECT_TRUE(g_shown.empty());
}

}  // namespace
