// The generated music modules, played through once by the game's own module
// player (libxmp underneath): each lasts one to three minutes, never falls
// silent for two seconds, leaves room for the sound effects, and does not clip.
#include "pcm_stats.h"

#include "sound/module/module_player.h"

#include <gtest/gtest.h>
#include <xmp.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

constexpr int kRateHz = 44100;
constexpr double kMinSec = 60.0;
constexpr double kMaxSec = 180.0;
constexpr double kMaxSilenceSec = 2.0;
constexpr double kMaxClippedShare = 1e-5;
// Background music: audible, but well below the sound effects' level.
constexpr double kMinRmsDbfs = -30.0;
constexpr double kMaxRmsDbfs = -14.0;
// 95% of the music stays at least 5 dB under the sound effects' loudest
// moments (at full music volume; the game's default is quieter still).
constexpr double kMaxShortTermP95Dbfs = -19.0;
// Panned instruments leave a clear difference between the channels; a mono
// mix would measure far below this.
constexpr double kMinStereoWidthDb = -25.0;
constexpr size_t kChunkFrames = 1024;
constexpr size_t kMaxFrames = static_cast<size_t>(kRateHz) * 600;  // guards against a module that never ends

struct Rendering {
    std::vector<int16_t> samples;
    int bpm = 0;
    int speed = 0;
};

// The module's own tempo, as libxmp reads it from the file.
::testing::AssertionResult readTempo(const std::string& path, Rendering& out) {
    xmp_context ctx = xmp_create_context();
    const bool loaded = xmp_load_module(ctx, path.c_str()) == 0;
    if (loaded) {
        xmp_module_info info;
        xmp_get_module_info(ctx, &info);
        out.bpm = info.mod->bpm;
        out.speed = info.mod->spd;
        xmp_release_module(ctx);
    }
    xmp_free_context(ctx);
    if (!loaded) return ::testing::AssertionFailure() << "libxmp cannot load " << path;
    return ::testing::AssertionSuccess();
}

// Plays the module once from the start, as the game's music does.
::testing::AssertionResult renderOnce(const std::string& path, Rendering& out) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    CModulePlayer player;
    if (!player.load(bytes.data(), bytes.size())) return ::testing::AssertionFailure() << "cannot load " << path;
    if (!player.play()) return ::testing::AssertionFailure() << "cannot play " << path;
    std::vector<int16_t> chunk(kChunkFrames * 2);
    while (player.isPlaying()) {
        const size_t frames = player.render(chunk.data(), kChunkFrames);
        out.samples.insert(out.samples.end(), chunk.begin(), chunk.begin() + static_cast<long>(frames * 2));
        if (out.samples.size() / 2 > kMaxFrames) return ::testing::AssertionFailure() << path << " did not reach its end";
    }
    return ::testing::AssertionSuccess();
}

// Level of the difference between the channels relative to their sum, in dB:
// very low for mono, higher the wider the instruments are spread.
double stereoWidthDb(const std::vector<int16_t>& stereo) {
    double side = 0.0;
    double mid = 0.0;
    for (size_t i = 0; i + 1 < stereo.size(); i += 2) {
        const double l = stereo[i];
        const double r = stereo[i + 1];
        side += (l - r) * (l - r);
        mid += (l + r) * (l + r);
    }
    return mid > 0.0 ? 10.0 * std::log10(side / mid) : -200.0;
}

class MusicModule : public ::testing::TestWithParam<const char*> {};

TEST_P(MusicModule, PlaysOnceInOneToThreeMinutesAtModerateLoudness) {
    const std::string path = std::string(VELMORA_DATA_DIR) + "/music/" + GetParam() + ".xm";
    Rendering r;
    ASSERT_TRUE(readTempo(path, r));
    ASSERT_TRUE(renderOnce(path, r));
    const AudioCheck::PcmStats stats = AudioCheck::measurePcm(r.samples, 2, kRateHz);
    std::printf("%-7s %6.1f s, tempo %d (speed %d), rms %.1f dBFS, peak %.1f dBFS, short-term p95 %.1f dBFS, "
                "longest quiet %.2f s, clipped %.6f%%\n",
                GetParam(), stats.seconds, r.bpm, r.speed, stats.rmsDbfs, stats.peakDbfs, stats.shortTermP95Dbfs,
                stats.longestSilenceSec, stats.clippedShare * 100.0);
    EXPECT_GE(stats.seconds, kMinSec);
    EXPECT_LE(stats.seconds, kMaxSec);
    EXPECT_LT(stats.longestSilenceSec, kMaxSilenceSec);
    EXPECT_LE(stats.clippedShare, kMaxClippedShare);
    EXPECT_GE(stats.rmsDbfs, kMinRmsDbfs);
    EXPECT_LE(stats.rmsDbfs, kMaxRmsDbfs);
    EXPECT_LE(stats.shortTermP95Dbfs, kMaxShortTermP95Dbfs) << "too loud for the sound effects to stand out";
    const double width = stereoWidthDb(r.samples);
    std::printf("%-7s stereo width (side/mid) %.1f dB\n", GetParam(), width);
    EXPECT_GE(width, kMinStereoWidthDb) << "instruments are not spread across the stereo field";
}

INSTANTIATE_TEST_SUITE_P(AllPieces, MusicModule,
                         ::testing::Values("menu", "game01", "game02", "game03", "game04"));

}  // namespace
