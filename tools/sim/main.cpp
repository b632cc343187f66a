// velmora-sim [--seed N] [--games N] [--bot strong|casual|novice] [--fast] levelfile...
// velmora-sim --replay FILE
//
// Plays every level file with a bot (strong unless told) and prints one line per game and, for
// several games, a summary per level on standard output. That output depends
// only on the seed and the files. How fast the rules ran (moves per second of
// real time) goes to standard error, so two runs can be compared byte for byte.
// --fast steps the board in measuring mode: the same games and the same
// output, in a fraction of the time.
// --replay plays a game recorded by velmora --record again, board by board,
// and prints each board's score and outcome and the last board's; it fails
// when a board ends otherwise than the recording says.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/rules/field.h"
#include "game/rules/game_record.h"
#include "game/rules/game_replay.h"
#include "game/rules/level_file.h"
#include "sim_game.h"

namespace {

struct Options {
    unsigned int seed = 1;
    int games = 1;
    SimOptions sim;
    std::vector<std::string> files;
    std::string replay;
};

void usage() {
    std::fprintf(stderr, "usage: velmora-sim [--seed N] [--games N] [--bot strong|casual|novice] [--fast] levelfile...\n"
                         "       velmora-sim --replay FILE\n");
}

bool parseNumber(const char* text, long long min, long long max, long long& out) {
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    if (!text[0] || *end || value < min || value > max) return false;
    out = value;
    return true;
}

bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const bool isSeed = std::strcmp(argv[i], "--seed") == 0;
        const bool isGames = std::strcmp(argv[i], "--games") == 0;
        if (isSeed || isGames) {
            long long value = 0;
            if (i + 1 >= argc || !parseNumber(argv[i + 1], isSeed ? 0 : 1, isSeed ? 4294967295LL : 1000000, value)) {
                std::fprintf(stderr, "velmora-sim: %s needs a number\n", argv[i]);
                return false;
            }
            if (isSeed) options.seed = static_cast<unsigned int>(value);
            if (isGames) options.games = static_cast<int>(value);
            ++i;
        } else if (std::strcmp(argv[i], "--bot") == 0) {
            const auto kind = i + 1 < argc ? botKindFromName(argv[i + 1]) : std::nullopt;
            if (!kind) {
                std::fprintf(stderr, "velmora-sim: --bot needs strong, casual or novice\n");
                return false;
            }
            options.sim.bot = *kind;
            ++i;
        } else if (std::strcmp(argv[i], "--replay") == 0) {
            if (i + 1 >= argc || !argv[i + 1][0]) {
                std::fprintf(stderr, "velmora-sim: --replay needs a recorded game\n");
                return false;
            }
            options.replay = argv[++i];
        } else if (std::strcmp(argv[i], "--fast") == 0) {
            options.sim.fast = true;
        } else if (argv[i][0] == '-' && argv[i][1] == '-') {
            std::fprintf(stderr, "velmora-sim: unknown option %s\n", argv[i]);
            return false;
        } else {
            options.files.push_back(argv[i]);
        }
    }
    if (!options.replay.empty() && !options.files.empty()) {
        std::fprintf(stderr, "velmora-sim: --replay plays the recording's own levels, not level files\n");
        return false;
    }
    return !options.files.empty() || !options.replay.empty();
}

// Exit status: 0 when every board ended as recorded, 1 otherwise or for a
// file that is no recording.
int replayGame(const std::string& path) {
    GameReplay replay;
    std::string error;
    if (!Replay::load(path, replay, error)) {
        std::fprintf(stderr, "velmora-sim: %s\n", error.c_str());
        return 1;
    }
    int failures = 0;
    int lastScore = 0;
    std::string lastOutcome = "none";
    for (size_t i = 0; i < replay.boards.size(); ++i) {
        const ReplayBoard& board = replay.boards[i];
        const std::unique_ptr<CField> field = Replay::play(board);
        if (!field) {
            std::printf("board %zu: level %d  continued from a kept game, not replayed\n", i + 1, board.levelNumber);
            continue;
        }
        lastScore = GameRecord::totalScore(*field);
        lastOutcome = GameRecord::outcomeName(*field);
        std::printf("board %zu: level %d  score %d  %s\n", i + 1, board.levelNumber, lastScore, lastOutcome.c_str());
        const std::string differences = Replay::compareWithRecording(board, *field);
        if (!differences.empty()) {
            std::fprintf(stderr, "velmora-sim: board %zu ends otherwise than recorded: %s\n", i + 1,
                         differences.c_str());
            ++failures;
        }
    }
    std::printf("final: score %d  %s\n", lastScore, lastOutcome.c_str());
    return failures ? 1 : 0;
}

std::string baseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void playFile(const std::string& path, const LevelDescription& level, const Options& options) {
    const std::string name = baseName(path);
    int won = 0;
    long long moves = 0;
    long long score = 0;
    long long simulatedMs = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int game = 0; game < options.games; ++game) {
        // Each game of a run has its own seed, all fixed by the run's seed.
        const SimResult r = playLevel(level, options.seed + static_cast<unsigned int>(game), options.sim);
        std::printf("%s game %d: %s  moves %d  score %d  time %.1f s\n", name.c_str(), game + 1,
                    outcomeName(r.outcome), r.moves, r.score, static_cast<double>(r.simulatedMs) / 1000.0);
        won += r.outcome == SimResult::Won ? 1 : 0;
        moves += r.moves;
        score += r.score;
        simulatedMs += r.simulatedMs;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double n = static_cast<double>(options.games);
    if (options.games > 1) {
        std::printf("%s: won %d of %d  avg moves %.1f  avg score %.0f  avg time %.1f s\n", name.c_str(), won,
                    options.games, static_cast<double>(moves) / n, static_cast<double>(score) / n,
                    static_cast<double>(simulatedMs) / 1000.0 / n);
    }
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %lld moves in %.3f s real time, %.0f moves per second\n", name.c_str(), moves,
                 seconds, seconds > 0.0 ? static_cast<double>(moves) / seconds : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        usage();
        return 2;
    }
    if (!options.replay.empty()) return replayGame(options.replay);
    int failures = 0;
    for (const std::string& path : options.files) {
        const LevelLoadResult loaded = LevelFile::loadFromDisk(path);
        if (!loaded.ok) {
            std::fprintf(stderr, "velmora-sim: %s\n", loaded.error.c_str());
            ++failures;
            continue;
        }
        playFile(path, loaded.level, options);
    }
    return failures ? 1 : 0;
}
