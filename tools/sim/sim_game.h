// One level attempt played by the bot to its end, stepping the board with fixed
// 16 ms updates and answering the statistics panel's click.
#pragma once

#include "game/level_file.h"

struct SimResult {
    enum Outcome { Won, Lost, Stuck };
    Outcome outcome = Stuck;
    int moves = 0;
    int score = 0;
    long long simulatedMs = 0;
};

constexpr float kSimStepMs = 16.0f;

SimResult playLevel(const LevelDescription& level, unsigned int seed);

const char* outcomeName(SimResult::Outcome outcome);
