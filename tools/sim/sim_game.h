// One level attempt played by a bot to its end, answering the statistics
// panel's click. The board is stepped in fixed 16 ms updates, either as the
// game runs them (update) or in measuring mode (updateRules), which gives the
// same game with less work per update.
#pragma once

#include <functional>

#include "game/rules/level_file.h"
#include "sim_players.h"

class CField;

struct SimResult {
    enum Outcome { Won, Lost, Stuck };
    Outcome outcome = Stuck;
    int moves = 0;
    int score = 0;
    long long simulatedMs = 0;
};

struct SimOptions {
    BotKind bot = BotKind::Strong;
    bool fast = false;
    // Called whenever the board is at rest and the bot is about to move, and
    // once when the game has ended.
    std::function<void(const CField&)> atRest;
};

constexpr float kSimStepMs = 16.0f;

SimResult playLevel(const LevelDescription& level, unsigned int seed, const SimOptions& options = {});

const char* outcomeName(SimResult::Outcome outcome);
