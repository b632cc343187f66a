/*
 * Drives a CMixer on the test's own thread, with no device: each test adds buffers or queues
 * music, mixes a number of frames and checks the samples that come out. Buffers mostly hold one
 * constant value, so the expected sum can be read off at any index. Mixing moves the play
 * positions on and uses up music, so the order of the mixFrames calls within a test matters.
 */
#include <gtest/gtest.h>

#include "offline_output.h"
#include "sound/mixer.h"

namespace {

std::vector<int16_t> constantFrames(size_t frames, int16_t value) {
    return std::vector<int16_t>(frames * Mixer::kChannels, value);
}

std::vector<int16_t> mixFrames(CMixer& mixer, size_t frames) {
    // Filled with 1234 rather than zero so that a mixer that adds to the output, or leaves silent
    // frames untouched, shows up.
    std::vector<int16_t> out(frames * Mixer::kChannels, 1234);
    mixer.mix(out.data(), frames);
    return out;
}

TEST(Mixer, LevelsInHundredthsOfADecibelGiveAmplitudeFactors) {
    struct Case { int level; float gain; };
    // The factor is 10^(level / 2000): -600 gives 10^-0.3 = 0.50119. Levels above 0 count as 0,
    // and -10000 or less is silence.
    const Case cases[] = {{0, 1.0f}, {-600, 0.50119f}, {-2000, 0.1f}, {-4000, 0.01f},
                          {-10000, 0.0f}, {500, 1.0f}, {-20000, 0.0f}};
    for (const Case& c : cases) EXPECT_NEAR(Mixer::gainOfLevel(c.level), c.gain, 1e-4) << c.level;
}

TEST(Mixer, BuffersPlayAtTheirLevel) {
    CMixer mixer;
    const auto id = mixer.addBuffer(constantFrames(64, 10000));
    mixer.play(id, false);
    EXPECT_EQ(mixFrames(mixer, 1)[0], 10000);
    mixer.setLevel(id, -2000);  // -20 dB: a tenth of the amplitude
    EXPECT_EQ(mixer.level(id), -2000);
    EXPECT_EQ(mixFrames(mixer, 1)[0], 1000);
    mixer.setLevel(id, -10000);
    EXPECT_EQ(mixFrames(mixer, 1)[0], 0);
    mixer.setLevel(id, 300);  // above full volume is held at full volume
    EXPECT_EQ(mixer.level(id), 0);
}

TEST(Mixer, SumsSaturateInsteadOfWrapping) {
    // Two loud buffers and the music upwards, three loud buffers downwards.
    CMixer left;
    // 30000 + 30000 + 20000 = 80000 is held at 32767; wrapped to 16 bits it would be 14464.
    left.play(left.addBuffer(constantFrames(4, 30000)), false);
    left.play(left.addBuffer(constantFrames(4, 30000)), false);
    std::vector<int16_t> music = constantFrames(4, 20000);
    left.queueMusic(music.data(), 4);
    for (int16_t s : mixFrames(left, 4)) EXPECT_EQ(s, 32767);

    CMixer down;
    for (int i = 0; i < 3; ++i) down.play(down.addBuffer(constantFrames(4, -30000)), false);
    for (int16_t s : mixFrames(down, 4)) EXPECT_EQ(s, -32768);
}

TEST(Mixer, OneShotEndsAfterItsLengthAndLoopsGoOn) {
    CMixer mixer;
    const auto once = mixer.addBuffer(constantFrames(100, 500));
    const auto looped = mixer.addBuffer(constantFrames(100, 7));
    mixer.play(once, false);
    mixer.play(looped, true);
    // Samples are interleaved, so frame n starts at index n * 2. Frame 99 is the one-shot's last:
    // 500 + 7 = 507.
    const auto out = mixFrames(mixer, 150);
    EXPECT_EQ(out[99 * 2], 507);
    EXPECT_EQ(out[100 * 2], 7);  // the one-shot ended, the loop wrapped around
    EXPECT_FALSE(mixer.isPlaying(once));
    EXPECT_TRUE(mixer.isPlaying(looped));
    mixer.stop(looped);
    EXPECT_FALSE(mixer.isPlaying(looped));
    EXPECT_EQ(mixFrames(mixer, 4), constantFrames(4, 0));
}

TEST(Mixer, PlayRewindsToTheStart) {
    CMixer mixer;
    std::vector<int16_t> ramp;
    // Frame i holds the value i, so the first sample mixed tells the position: without the rewind
    // it would be 6.
    for (int16_t i = 0; i < 10; ++i) ramp.insert(ramp.end(), {i, i});
    const auto id = mixer.addBuffer(ramp);
    mixer.play(id, false);
    mixFrames(mixer, 6);
    mixer.play(id, false);
    EXPECT_EQ(mixFrames(mixer, 1)[0], 0);
}

TEST(Mixer, MusicIsConsumedAsPlayedAndSilentWhenEmpty) {
    CMixer mixer;
    std::vector<int16_t> music = {100, -100, 200, -200, 300, -300};
    mixer.queueMusic(music.data(), 3);
    EXPECT_EQ(mixer.queuedMusicFrames(), 3u);
    EXPECT_EQ(mixFrames(mixer, 2), (std::vector<int16_t>{100, -100, 200, -200}));
    // One frame is left for a request of two; the rest is filled with zeros.
    EXPECT_EQ(mixFrames(mixer, 2), (std::vector<int16_t>{300, -300, 0, 0}));
    EXPECT_EQ(mixer.queuedMusicFrames(), 0u);
    mixer.queueMusic(music.data(), 3);
    mixer.clearMusic();
    EXPECT_EQ(mixFrames(mixer, 1), (std::vector<int16_t>{0, 0}));
}

TEST(Mixer, RemovedBuffersStopAndUnknownIdsAreIgnored) {
    CMixer mixer;
    const auto id = mixer.addBuffer(constantFrames(10, 99));
    mixer.play(id, true);
    mixer.removeBuffer(id);
    EXPECT_FALSE(mixer.hasBuffer(id));
    EXPECT_FALSE(mixer.isPlaying(id));
    // The id is stale from here on: neither call may bring the buffer back or disturb the mix.
    mixer.play(id, false);
    mixer.setLevel(id, -100);
    EXPECT_EQ(mixFrames(mixer, 2), constantFrames(2, 0));
}

}  // namespace
