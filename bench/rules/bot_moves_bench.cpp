// Bot moves per second: whole games of shipped levels played by each bot of
// velmora-sim, in measuring mode and stepped frame by frame as the game runs.
// The rate counts every move of every game (rules and the bot's choice);
// seeds run on from game to game so each iteration plays a new game.
#include <benchmark/benchmark.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "level_design.h"
#include "level_file.h"
#include "sim_game.h"

namespace {

const LevelDescription& shippedLevel(int number) {
    static std::map<int, LevelDescription> levels;
    auto found = levels.find(number);
    if (found != levels.end()) return found->second;
    std::ifstream in(VELMORA_SOURCE_DIR "/assets/levels/levels.txt");
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<LevelGen::LevelDesign> designs;
    std::string error;
    LevelGen::parseDesign(text.str(), designs, error);
    LevelDescription& level = levels[number];
    for (const LevelGen::LevelDesign& design : designs) {
        if (design.number != number) continue;
        std::vector<std::string> problems;
        const std::string bytes =
            LevelGen::levelFileText(design, LevelGen::layOut(LevelGen::drawBoard(design), problems));
        std::string problem;
        LevelFile::parse(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), level, problem);
    }
    return level;
}

void playGames(benchmark::State& state, BotKind bot, bool fast) {
    const LevelDescription& level = shippedLevel(static_cast<int>(state.range(0)));
    if (level.rows == 0) {
        state.SkipWithError("no such shipped level");
        return;
    }
    SimOptions options;
    options.bot = bot;
    options.fast = fast;
    unsigned int seed = 1;
    long long moves = 0;
    for (auto _ : state) {
        const SimResult result = playLevel(level, seed++, options);
        moves += result.moves;
        benchmark::DoNotOptimize(result.score);
    }
    state.counters["moves"] = benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kIsRate);
    state.counters["moves_per_game"] =
        benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kAvgIterations);
}

void BM_StrongBotFast(benchmark::State& state) { playGames(state, BotKind::Strong, true); }
void BM_CasualBotFast(benchmark::State& state) { playGames(state, BotKind::Casual, true); }
void BM_NoviceBotFast(benchmark::State& state) { playGames(state, BotKind::Novice, true); }
void BM_StrongBotStepped(benchmark::State& state) { playGames(state, BotKind::Strong, false); }
void BM_CasualBotStepped(benchmark::State& state) { playGames(state, BotKind::Casual, false); }

// A small early board, a middle one and the largest, last one.
BENCHMARK(BM_StrongBotFast)->Arg(1)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CasualBotFast)->Arg(1)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NoviceBotFast)->Arg(1)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StrongBotStepped)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CasualBotStepped)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
