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

namespace {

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
    const std::filesystem::path file = std::filesystem::path(VELMORA_TEST_OUTPUT_DIR) / "audio_device_disk.raw";
    std::filesystem::remove(file);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    CAudioOutput& output = audioOutput();
    const auto tone = output.mixer().addBuffer(std::vector<int16_t>(4410 * 2, 3000));
    output.mixer().play(tone, false);
    ASSERT_TRUE(output.open());
    for (int i = 0; i < 200 && output.mixer().isPlaying(tone); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    output.close();

    std::ifstream in(file, std::ios::binary);
    std::vector<int16_t> recorded;
    int16_t sample;
    while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) recorded.push_back(sample);
    // The device may write a block of silence before the first callback.
    const auto start = std::find_if(recorded.begin(), recorded.end(), [](int16_t s) { return s != 0; });
    ASSERT_GE(recorded.end() - start, 4410 * 2);
    EXPECT_TRUE(std::all_of(start, start + 4410 * 2, [](int16_t s) { return s == 3000; }));
    EXPECT_TRUE(std::all_of(start + 4410 * 2, recorded.end(), [](int16_t s) { return s == 0; }));
}

}  // namespace
