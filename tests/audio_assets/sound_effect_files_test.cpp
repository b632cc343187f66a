// The generated sound effects: readable PCM files of the expected format,
// loud enough but never clipping, short, and silent at both ends so they
// start and stop without a click.
#include "pcm_stats.h"
#include "wav_probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr double kMaxEffectSec = 3.0;
constexpr double kEdgeLimit = 0.01 * 32768.0;  // first and last sample within 1% of full scale
constexpr double kTailSec = 0.005;
constexpr double kTailMaxDbfs = -30.0;

class SoundEffectFile : public ::testing::TestWithParam<const char*> {};

double edgeRmsDbfs(const std::vector<int16_t>& s, size_t from, size_t count) {
    double sum = 0.0;
    for (size_t i = from; i < from + count; ++i) sum += static_cast<double>(s[i]) * s[i];
    return AudioCheck::toDbfs(std::sqrt(sum / count) / 32768.0);
}

TEST_P(SoundEffectFile, IsShortCleanPcmPeakingBetweenMinus6AndMinusPoint1Dbfs) {
    const std::string path = std::string(VELMORA_DATA_DIR) + "/wav/" + GetParam();
    const auto wav = AudioCheck::readWav(path);
    ASSERT_TRUE(wav) << path << " is missing or not a RIFF/WAVE file";
    EXPECT_EQ(wav->formatTag, 1);
    EXPECT_EQ(wav->bitsPerSample, 16);
    EXPECT_TRUE(wav->sampleRateHz == 22050 || wav->sampleRateHz == 44100) << wav->sampleRateHz;
    ASSERT_GE(wav->channels, 1);
    ASSERT_FALSE(wav->samples.empty());

    const AudioCheck::PcmStats stats = AudioCheck::measurePcm(wav->samples, wav->channels, wav->sampleRateHz);
    std::printf("%-16s %.3f s, peak %.2f dBFS, rms %.1f dBFS\n", GetParam(), stats.seconds, stats.peakDbfs, stats.rmsDbfs);
    EXPECT_LE(stats.seconds, kMaxEffectSec);
    EXPECT_GE(stats.peakDbfs, -6.0);
    EXPECT_LE(stats.peakDbfs, -0.1);

    const auto& s = wav->samples;
    EXPECT_LE(std::abs(s.front()), kEdgeLimit);
    EXPECT_LE(std::abs(s.back()), kEdgeLimit);
    const size_t tail = std::min(s.size(), static_cast<size_t>(kTailSec * wav->sampleRateHz) * wav->channels);
    EXPECT_LE(edgeRmsDbfs(s, s.size() - tail, tail), kTailMaxDbfs) << "ends abruptly";
}

INSTANTIATE_TEST_SUITE_P(AllEffects, SoundEffectFile,
                         ::testing::Values("glassbreaks.wav", "pop.wav", "waterdrop2.wav", "bonk.wav", "bowl.wav",
                                           "shot.wav", "select.wav", "unselect.wav", "takeoff.wav", "btn_click.wav"),
                         [](const auto& info) {
                             std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
