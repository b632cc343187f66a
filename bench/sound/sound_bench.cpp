// What the sound code costs per device callback and per game frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "offline_output.h"
#include "sound/mixer.h"
#include "sound/music_player.h"
#include "xm_builder.h"

namespace {

// One device callback (1024 frames, about 23 ms) with n looping effects and music.
void BM_MixCallback(benchmark::State& state) {
    CMixer mixer;
    for (int i = 0; i < state.range(0); ++i) {
        const auto id = mixer.addBuffer(std::vector<int16_t>(44100 * 2, static_cast<int16_t>(1000 + i)));
        mixer.setLevel(id, -300 * i);
        mixer.play(id, true);
    }
    std::vector<int16_t> music(1024 * 2, 500);
    std::vector<int16_t> out(1024 * 2);
    for (auto _ : state) {
        mixer.queueMusic(music.data(), 1024);
        mixer.mix(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MixCallback)->Arg(0)->Arg(1)->Arg(4)->Arg(10);

// One game frame of music at 60 frames per second: the device plays a 60th
// of a second, poll renders the module to top the output up again.
void BM_MusicPollPerFrame(benchmark::State& state) {
    COfflineOutput output;
    const std::vector<unsigned char> module = buildTinyXm(64, 6);
    CMusicPlayer player(output, [&module](const std::string&, std::vector<unsigned char>& bytes) {
        bytes = module;
        return true;
    });
    player.setPlaylist({"music/bench.xm"});
    player.openOutput();
    player.setVolume(64);
    player.playTrack(0);
    for (auto _ : state) {
        output.pull(44100 / 60);
        player.poll();
    }
}
BENCHMARK(BM_MusicPollPerFrame);

}  // namespace

BENCHMARK_MAIN();
