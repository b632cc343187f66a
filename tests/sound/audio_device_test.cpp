// The real SDL audio device under drivers that need no sound card: "dummy"
// plays in real time into nothing, "disk" writes the stream to a file.
#include <gtest/gtest.h>


#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "offline_output.h"
#include "sound/audio_output.h"
#include "sound/music_player.h"
#include "xm_builder.h"

namespace {

std::vector<int16_t> readRecording(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<int16_t> recorded;
    int16_t sample;
    while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) recorded.push_back(sample);
    return recorded;
}

std::filesystem::path recordTo(const char* name) {
    const std::filesystem::path file = std::filesystem::path(VELMORA_TEST_OUTPUT_DIR) / name;
    std::filesystem::remove(file);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    return file;
}

TEST(AudioDevice, DummyDriverOpensAndDrainsTheMixer) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    CAudioOutput& output = audioOutput();
    ASSERT_TRUE(output.open());
    EXPECT_TRUE(output.open()) << "opening twice keeps the one device";
    const std::vector<int16_t> music(4410 * 2, 1000);
    output.mixer().queueMusic(music.data(), 4410);
    for (int i = 0; i < 200 && output.mixer().queuedMusicFrames() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(output.mixer().queuedMusicFrames(), 0u);
    output.close();
    EXPECT_FALSE(output.isOpen());
}

TEST(AudioDevice, DiskDriverRecordsWhatTheMixerPlayed) {
    const std::filesystem::path file = recordTo("audio_device_disk.raw");
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    CAudioOutput& output = audioOutput();
    const auto tone = output.mixer().addBuffer(std::vector<int16_t>(4410 * 2, 3000));
    output.mixer().play(tone, false);
    ASSERT_TRUE(output.open());
    for (int i = 0; i < 200 && output.mixer().isPlaying(tone); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    output.close();

    const std::vector<int16_t> recorded = readRecording(file);
    // The device may write a block of silence before the first callback.
    const auto start = std::find_if(recorded.begin(), recorded.end(), [](int16_t s) { return s != 0; });
    ASSERT_GE(recorded.end() - start, 4410 * 2);
    EXPECT_TRUE(std::all_of(start, start + 4410 * 2, [](int16_t s) { return s == 3000; }));
    EXPECT_TRUE(std::all_of(start + 4410 * 2, recorded.end(), [](int16_t s) { return s == 0; }));
}

TEST(AudioDevice, MusicKeptGoingByPollIsRecordedWithoutGaps) {
    const std::filesystem::path file = recordTo("audio_device_music.raw");
    unsetenv("SDL_DISKAUDIODELAY");  // play in real time, as a sound card would
    const std::vector<unsigned char> module = buildTinyXm(16, 6);
    CMusicPlayer player(audioOutput(), [&module](const std::string&, std::vector<unsigned char>& bytes) {
        bytes = module;
        return true;
    });
    player.setPlaylist({"music/tune.xm"});
    player.openOutput();
    ASSERT_TRUE(player.isOutputOpen());
    player.setVolume(64);
    player.playTrack(0);
    // Half a second of frames at 60 per second, polling as the game does.
    for (int i = 0; i < 30; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
        player.poll();
    }
    audioOutput().close();

    const std::vector<int16_t> recorded = readRecording(file);
    const auto start = std::find_if(recorded.begin(), recorded.end(), [](int16_t s) { return s != 0; });
    ASSERT_GE(recorded.end() - start, 44100 / 4 * 2) << "at least a quarter second of music";
    // The square wave never rests for a whole 20 ms block while the note sounds.
    const size_t kBlockSamples = 882 * 2;
    for (auto block = start; recorded.end() - block >= static_cast<std::ptrdiff_t>(kBlockSamples);
         block += kBlockSamples) {
        const std::vector<int16_t> samples(block, block + kBlockSamples);
        ASSERT_GT(rms(samples), 500.0) << "silent block at sample " << (block - recorded.begin());
    }
}

}  // namespace
