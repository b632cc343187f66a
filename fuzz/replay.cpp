// Recorded games: read the text and play every board it holds, as
// velmora-sim --replay does. Long recordings are only read: playing them
// would measure the rules, not the reader.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/rules/field.h"
#include "game/rules/game_replay.h"

namespace {
constexpr size_t kMaxCallsPlayed = 4000;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GameReplay replay;
    std::string error;
    if (!Replay::parse(std::string(reinterpret_cast<const char*>(data), size), replay, error)) return 0;
    size_t calls = 0;
    for (const ReplayBoard& board : replay.boards) calls += board.calls.size() + 1;
    if (calls > kMaxCallsPlayed) return 0;
    for (const ReplayBoard& board : replay.boards) {
        if (const auto field = Replay::play(board)) Replay::compareWithRecording(board, *field);
    }
    return 0;
}
