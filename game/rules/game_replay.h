// Reading a recorded game (game_record.h describes the file) and playing its
// boards again headless: each board is built from its recorded level and seed
// and receives the recorded calls in their order, so it ends exactly as the
// recorded one did. The file is outside input: anything malformed is refused
// with the line and the reason, never half played.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/rules/level_file.h"

class CField;
class FieldHost;

struct ReplayCall {
    enum Kind { Score, Step, Preview, Pointer, Pick, Move, Clear, Click, Undo };
    Kind kind = Step;
    float ms = 0.0f;  // Step
    int a = 0;        // Score: the score; Pointer, Click: x; Pick, Move: row
    int b = 0;        // Pointer, Click: y; Pick, Move: column
};

struct ReplayBoard {
    int levelNumber = 0;
    unsigned int seed = 0;
    LevelDescription level;
    std::vector<ReplayCall> calls;
    // The board was replaced by a saved game, which the file does not hold.
    bool restored = false;
    // What the recorded board ended with, when the file says so.
    bool hasEnd = false;
    int endScore = 0;
    std::string endOutcome;
    std::vector<int> endBalls;
    std::vector<int> endCells;
};

struct GameReplay {
    std::vector<ReplayBoard> boards;
};

namespace Replay {

// False with a reason ("line 7: ...") for anything that is not a recording.
bool parse(const std::string& text, GameReplay& out, std::string& error);
bool load(const std::string& path, GameReplay& out, std::string& error);

// Builds the board and makes the recorded calls; afterStep runs after every
// board update (the decoration a running game would animate meanwhile).
// A restored board cannot be replayed: nullptr.
std::unique_ptr<CField> play(const ReplayBoard& board, FieldHost* host = nullptr,
                             const std::function<void(CField&, float)>& afterStep = {});

// Empty when the board ended as recorded (or nothing was recorded), else what
// differs.
std::string compareWithRecording(const ReplayBoard& board, const CField& replayed);

}  // namespace Replay
