// The generated sound effects, read by the game's own WAV reader exactly as
// the game loads them: PCM files of the expected format that the mixer can
// play, loud enough but never clipping, short, and silent at both ends so
// they start and stop without a click.
#include "pcm_stats.h"

#include "files/paths.h"
#include "sound/wav_reader.h"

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
// Loud enough at its loudest moment to stand out over the music, whose
// short-term level the module checks hold at or below -19 dBFS.
constexpr double kMinLoudestShortTermDbfs = -14.0;

class SoundEffectFile : public ::testing::TestWithParam<const char*> {};

double edgeRmsDbfs(const std::vector<int16_t>& s, size_t from, size_t count) {
    double sum = 0.0;
    for (size_t i = from; i < from + count; ++i) sum += static_cast<double>(s[i]) * s[i];
    return AudioCheck::toDbfs(std::sqrt(sum / count) / 32768.0);
}

TEST_P(SoundEffectFile, IsShortCleanPcmPeakingBetweenMinus6AndMinusPoint1Dbfs) {
    Paths::setRootDirectory(VELMORA_DATA_DIR);
    const std::string name = std::string("wav/") + GetParam();
    CWavData wav;
    std::string error;
    ASSERT_TRUE(Wav::readFile(name, wav, &error)) << name << ": " << error;
    EXPECT_EQ(wav.formatTag, Wav::kFormatPcm);
    EXPECT_EQ(wav.bitsPerSample, 16);
    EXPECT_TRUE(wav.samplesPerSecond == 22050 || wav.samplesPerSecond == 44100) << wav.samplesPerSecond;
    ASSERT_GE(wav.channels, 1);
    ASSERT_TRUE(Wav::isPlayable(wav));
    EXPECT_FALSE(Wav::toMixerFormat(wav).empty());

    const std::vector<int16_t> s = AudioCheck::samplesFromBytes(wav.samples);
    ASSERT_FALSE(s.empty());
    const AudioCheck::PcmStats stats = AudioCheck::measurePcm(s, wav.channels, static_cast<int>(wav.samplesPerSecond));
    std::printf("%-16s %.3f s, peak %.2f dBFS, rms %.1f dBFS, loudest %.0f ms %.1f dBFS\n", GetParam(), stats.seconds,
                stats.peakDbfs, stats.rmsDbfs, AudioCheck::kShortTermSec * 1000.0, stats.loudestShortTermDbfs);
    EXPECT_LE(stats.seconds, kMaxEffectSec);
    EXPECT_GE(stats.peakDbfs, -6.0);
    EXPECT_LE(stats.peakDbfs, -0.1);
    EXPECT_GE(stats.loudestShortTermDbfs, kMinLoudestShortTermDbfs) << "would drown in the music";

    EXPECT_LE(std::abs(s.front()), kEdgeLimit);
    EXPECT_LE(std::abs(s.back()), kEdgeLimit);
    const size_t tail = std::min(s.size(), static_cast<size_t>(kTailSec * wav.samplesPerSecond) * wav.channels);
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
