// The generated music modules, played through once by libxmp: each lasts
// one to three minutes, never falls silent for two seconds, leaves room for
// the sound effects, and does not clip.
#include "pcm_stats.h"

#include <gtest/gtest.h>
#include <xmp.h>

#include <cstdio>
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
constexpr int kMaxFrames = 200000;  // guards against a module that never ends

struct ContextDeleter {
    void operator()(xmp_context ctx) const {
        xmp_end_player(ctx);
        xmp_release_module(ctx);
        xmp_free_context(ctx);
    }
};
using Context = std::unique_ptr<std::remove_pointer_t<xmp_context>, ContextDeleter>;

struct Rendering {
    std::vector<int16_t> samples;
    int bpm = 0;
    int speed = 0;
};

// Plays the module once from the start, stopping when the player loops.
::testing::AssertionResult renderOnce(const std::string& path, Rendering& out) {
    Context ctx(xmp_create_context());
    if (xmp_load_module(ctx.get(), path.c_str()) != 0) return ::testing::AssertionFailure() << "libxmp cannot load " << path;
    if (xmp_start_player(ctx.get(), kRateHz, 0) != 0) return ::testing::AssertionFailure() << "libxmp cannot play " << path;
    xmp_module_info info;
    xmp_get_module_info(ctx.get(), &info);
    out.bpm = info.mod->bpm;
    out.speed = info.mod->spd;
    for (int frame = 0; frame < kMaxFrames; ++frame) {
        if (xmp_play_frame(ctx.get()) != 0) break;
        xmp_frame_info fi;
        xmp_get_frame_info(ctx.get(), &fi);
        if (fi.loop_count > 0) return ::testing::AssertionSuccess();
        const auto* pcm = static_cast<const int16_t*>(fi.buffer);
        out.samples.insert(out.samples.end(), pcm, pcm + fi.buffer_size / 2);
    }
    return ::testing::AssertionFailure() << path << " did not reach its end";
}

class MusicModule : public ::testing::TestWithParam<const char*> {};

TEST_P(MusicModule, PlaysOnceInOneToThreeMinutesAtModerateLoudness) {
    const std::string path = std::string(VELMORA_DATA_DIR) + "/music/" + GetParam() + ".xm";
    Rendering r;
    ASSERT_TRUE(renderOnce(path, r));
    const AudioCheck::PcmStats stats = AudioCheck::measurePcm(r.samples, 2, kRateHz);
    std::printf("%-7s %6.1f s, tempo %d (speed %d), rms %.1f dBFS, peak %.1f dBFS, "
                "longest quiet %.2f s, clipped %.6f%%\n",
                GetParam(), stats.seconds, r.bpm, r.speed, stats.rmsDbfs, stats.peakDbfs,
                stats.longestSilenceSec, stats.clippedShare * 100.0);
    EXPECT_GE(stats.seconds, kMinSec);
    EXPECT_LE(stats.seconds, kMaxSec);
    EXPECT_LT(stats.longestSilenceSec, kMaxSilenceSec);
    EXPECT_LE(stats.clippedShare, kMaxClippedShare);
    EXPECT_GE(stats.rmsDbfs, kMinRmsDbfs);
    EXPECT_LE(stats.rmsDbfs, kMaxRmsDbfs);
}

INSTANTIATE_TEST_SUITE_P(AllPieces, MusicModule,
                         ::testing::Values("menu", "game01", "game02", "game03", "game04"));

}  // namespace
