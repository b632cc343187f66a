#include "sim_game.h"

#include <algorithm>
#include <limits>

#include "game/rules/field.h"
#include "sim_players.h"

namespace {

// A game that needs longer than this has stalled (a board where nothing can
// move but nothing ends the level either).
constexpr long long kMaxSimulatedMs = 4LL * 60 * 60 * 1000;
constexpr long long kStepMs = static_cast<long long>(kSimStepMs);

}  // namespace

const char* outcomeName(SimResult::Outcome outcome) {
    switch (outcome) {
        case SimResult::Won:
            return "won";
        case SimResult::Lost:
            return "lost";
        default:
            return "stuck";
    }
}

SimResult playLevel(const LevelDescription& level, unsigned int seed, const SimOptions& simOptions) {
    FieldOptions options;
    options.seed = seed;
    CField field(level, 1, options);
    const std::unique_ptr<SimPlayer> bot = makePlayer(simOptions.bot, seed);
    SimResult result;
    while (result.simulatedMs < kMaxSimulatedMs) {
        if (field.state() == CField::Play && field.levelOver()) {
            result.outcome = field.levelCompleted() ? SimResult::Won : SimResult::Lost;
            break;
        }
        if (field.state() == CField::Over && !field.clearStarted()) field.onClick(400, 300);
        // The bot waits until every ball rests and no effect runs, as a
        // careful player would; a human may act earlier, which only changes
        // the timing.
        if (field.atRest()) {
            if (simOptions.atRest) simOptions.atRest(field);
            const auto move = bot->chooseMove(field);
            if (!move) break;  // nothing can move and nothing will change
            field.pickUp(move->from.row, move->from.col);
            field.moveSelectedTo(move->to.row, move->to.col);
            field.clearSelection();
            ++result.moves;
        }
        if (simOptions.fast) {
            // The updates that change nothing looked at here run in one go,
            // and a ball rolling alone is rolled to its cell at once.
            const long long updatesLeft = (kMaxSimulatedMs - result.simulatedMs + kStepMs - 1) / kStepMs;
            const int ran = field.updateRulesWhileQuiet(
                kSimStepMs, static_cast<int>(std::min<long long>(updatesLeft, std::numeric_limits<int>::max())));
            result.simulatedMs += ran * kStepMs;
        } else {
            field.update(kSimStepMs);
            result.simulatedMs += kStepMs;
        }
    }
    if (simOptions.atRest) simOptions.atRest(field);
    // The score the game would carry into the next level.
    result.score = field.score() + field.statTimeBonus() + field.statChainBonus();
    return result;
}
