// The simulator's measuring mode against the game's own stepping: the same
// seeds played both ways must pass through the same boards, with the same
// score, statistics and random numbers, at every moment the bot moves, and
// end the same way after the same number of updates.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "field_test_support.h"
#include "game/rules/field.h"
#include "app/core/random.h"
#include "level_design.h"
#include "level_file.h"
#include "sim_game.h"

namespace {

struct Moment {
    FieldSnapshot board;
    unsigned int random = 0;
    int state = 0;
};

void expectSameBoard(const Moment& a, const Moment& b, const std::string& where) {
    EXPECT_EQ(a.board.ballColors, b.board.ballColors) << where;
    EXPECT_EQ(a.board.cellStates, b.board.cellStates) << where;
    ASSERT_EQ(a.board.previews.size(), b.board.previews.size()) << where;
    for (size_t i = 0; i < a.board.previews.size(); ++i) {
        EXPECT_EQ(a.board.previews[i].x, b.board.previews[i].x) << where;
        EXPECT_EQ(a.board.previews[i].y, b.board.previews[i].y) << where;
        EXPECT_EQ(a.board.previews[i].color, b.board.previews[i].color) << where;
    }
    EXPECT_EQ(a.board.score, b.board.score) << where;
    EXPECT_EQ(a.board.statScoreOnLevel, b.board.statScoreOnLevel) << where;
    EXPECT_EQ(a.board.statBallsExploded, b.board.statBallsExploded) << where;
    EXPECT_EQ(a.board.statTimeOnLevel, b.board.statTimeOnLevel) << where;
    EXPECT_EQ(a.board.statTimeBonus, b.board.statTimeBonus) << where;
    EXPECT_EQ(a.board.statChains, b.board.statChains) << where;
    EXPECT_EQ(a.board.statChainBonus, b.board.statChainBonus) << where;
    EXPECT_EQ(a.random, b.random) << where;
    EXPECT_EQ(a.state, b.state) << where;
}

std::vector<LevelDescription> shippedLevels(const std::vector<int>& numbers) {
    std::ifstream in(VELMORA_SOURCE_DIR "/assets/levels/levels.txt");
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<LevelGen::LevelDesign> designs;
    std::string error;
    EXPECT_TRUE(LevelGen::parseDesign(text.str(), designs, error)) << error;
    std::vector<LevelDescription> levels;
    for (int number : numbers) {
        for (const LevelGen::LevelDesign& design : designs) {
            if (design.number != number) continue;
            std::vector<std::string> problems;
            const LevelGen::LevelFile file = LevelGen::layOut(LevelGen::drawBoard(design), problems);
            const std::string bytes = LevelGen::levelFileText(design, file);
            LevelDescription level;
            std::string problem;
            EXPECT_TRUE(LevelFile::parse(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), level,
                                         problem))
                << problem;
            levels.push_back(level);
        }
    }
    EXPECT_EQ(levels.size(), numbers.size());
    return levels;
}

std::vector<Moment> play(const LevelDescription& level, unsigned int seed, BotKind bot, bool fast, SimResult& result) {
    std::vector<Moment> moments;
    SimOptions options;
    options.bot = bot;
    options.fast = fast;
    options.atRest = [&](const CField& field) { moments.push_back({field.snapshot(), Random::state(), field.state()}); };
    result = playLevel(level, seed, options);
    return moments;
}

void expectSameGames(const LevelDescription& level, unsigned int seed, BotKind bot, const std::string& name) {
    SimResult stepped;
    SimResult fast;
    const std::vector<Moment> a = play(level, seed, bot, false, stepped);
    const std::vector<Moment> b = play(level, seed, bot, true, fast);
    const std::string game = name + " seed " + std::to_string(seed) + " bot " + botKindName(bot);
    EXPECT_EQ(stepped.outcome, fast.outcome) << game;
    EXPECT_EQ(stepped.moves, fast.moves) << game;
    EXPECT_EQ(stepped.score, fast.score) << game;
    EXPECT_EQ(stepped.simulatedMs, fast.simulatedMs) << game;
    ASSERT_EQ(a.size(), b.size()) << game;
    EXPECT_GT(a.size(), 10u) << game;
    for (size_t i = 0; i < a.size(); ++i) {
        expectSameBoard(a[i], b[i], game + " move " + std::to_string(i));
        if (::testing::Test::HasFailure()) return;  // the first difference says it all
    }
}

TEST(SimMeasuringMode, PlaysShippedLevelsExactlyLikeTheSteppedGame) {
    const std::vector<int> numbers = {1, 12, 47, 88, 100};
    const std::vector<LevelDescription> levels = shippedLevels(numbers);
    for (size_t i = 0; i < levels.size(); ++i) {
        for (unsigned int seed : {1u, 7u}) {
            expectSameGames(levels[i], seed, BotKind::Strong, "level " + std::to_string(numbers[i]));
        }
    }
}

// The weaker bots lose boards, fill them and leave more lines to the new
// balls, which takes the rules down other paths.
TEST(SimMeasuringMode, PlaysLikeTheSteppedGameForEveryBot) {
    const std::vector<int> numbers = {5, 60};
    const std::vector<LevelDescription> levels = shippedLevels(numbers);
    for (size_t i = 0; i < levels.size(); ++i) {
        for (BotKind bot : {BotKind::Casual, BotKind::Novice}) {
            expectSameGames(levels[i], 3, bot, "level " + std::to_string(numbers[i]));
        }
    }
}

}  // namespace

// Measuring mode's end test skips the cells it found clean before, as the
// updates never make a clean cell need cleaning again; a cell set from outside
// can, and must count again.
TEST(SimMeasuringMode, ACellSetDirtyFromOutsideKeepsTheLevelGoing) {
    auto field = makeField(makeLevel(5, 5, uniformMap(5, 5, '2')), nullptr);
    const CellPos first = field->cells().front();
    const CellPos last = field->cells().back();
    field->putBall(2, 2, 0);
    field->setCellState(last.row, last.col, CCellBack::Dirty);
    finishIntro(*field);
    for (int i = 0; i < 3; ++i) field->updateRules(16.0f);
    ASSERT_FALSE(field->levelOver());
    field->setCellState(first.row, first.col, CCellBack::Dirty);
    field->setCellState(last.row, last.col, CCellBack::Clean);
    for (int i = 0; i < 3; ++i) field->updateRules(16.0f);
    EXPECT_FALSE(field->levelOver());
    field->setCellState(first.row, first.col, CCellBack::Clean);
    for (int i = 0; i < 3; ++i) field->updateRules(16.0f);
    EXPECT_TRUE(field->levelOver());
    EXPECT_TRUE(field->levelCompleted());
}

namespace {

// The board's clocks and counters that every update may move, and the
// random numbers drawn so far.
struct BoardClocks {
    int idle = 0;
    int time = 0;
    int score = 0;
    float meter = 0.0f;
    float alpha = 0.0f;
    size_t shakes = 0;
    unsigned int random = 0;

    static BoardClocks of(const CField& field) {
        BoardClocks c;
        c.idle = field.idleTime();
        c.time = field.statTimeOnLevel();
        c.score = field.score();
        c.meter = field.streakMeter();
        c.alpha = field.newCellsAlpha();
        c.shakes = field.shaker().pendingOffsets();
        c.random = Random::state();
        return c;
    }
    void expectSameAs(const BoardClocks& want, const std::string& at) const {
        EXPECT_EQ(idle, want.idle) << at;
        EXPECT_EQ(time, want.time) << at;
        EXPECT_EQ(score, want.score) << at;
        EXPECT_EQ(meter, want.meter) << at;
        EXPECT_EQ(alpha, want.alpha) << at;
        EXPECT_EQ(shakes, want.shakes) << at;
        EXPECT_EQ(random, want.random) << at;
    }
};

// Pairs every look of a run that took many updates per call with the look
// of the one-update-per-call run at the same update, and compares the two;
// both runs must end at the same update.
template <typename Look, typename Compare>
void compareAtTheSameUpdates(const std::vector<Look>& many, const std::vector<Look>& single, Compare compare) {
    ASSERT_FALSE(single.empty());
    EXPECT_EQ(many.back().updates, single.back().updates);
    size_t s = 0;
    for (const Look& m : many) {
        while (s < single.size() && single[s].updates < m.updates) ++s;
        ASSERT_LT(s, single.size()) << "update " << m.updates;
        ASSERT_EQ(single[s].updates, m.updates);
        compare(m, single[s], "update " + std::to_string(m.updates));
        if (::testing::Test::HasFailure()) return;  // the first difference says it all
    }
}

// What can change between two moves, seen at one update.
struct Glimpse {
    int updates = 0;
    int state = 0;
    Vec4 rolling;  // the ball on its way; zero when none
    size_t waypoints = 0;
    float grownScale = 0.0f;  // the ball grown in at (2, 2); zero when none
    BoardClocks clocks;
};

Glimpse glimpse(const CField& field, int updates, CellPos rollingTo) {
    Glimpse g;
    g.updates = updates;
    g.state = field.state();
    if (const CBall* ball = field.ballAt(rollingTo)) {
        g.rolling = ball->position();
        g.waypoints = ball->waypoints().size();
    }
    if (const CBall* grown = field.ballAt(2, 2)) g.grownScale = grown->scale();
    g.clocks = BoardClocks::of(field);
    return g;
}

struct Journeys {
    std::vector<Glimpse> glimpses;
    int rolledAtOnce = 0;      // updates taken by whole journeys
    bool meterRoseOnTheWay = false;  // a journey taken while the streak meter still rose
    bool shrankOnTheWay = false;     // ... and while a ball that grew in shrank back
};

// Three moves on a small board: the first makes a line, the second sets off
// at once, with the streak meter still rising, and the third as soon as a ball
// has grown in, while it shrinks back to its size.
// Journeys taken whole when allowed, else update by update; a glimpse after
// every call.
Journeys playThreeMoves(bool wholeJourneys) {
    auto field = makePlayBoard(nullptr);  // resting colour-4 ball at (8, 4)
    field->putBall(4, 0, 1);
    field->putBall(4, 1, 1);
    field->putBall(0, 0, 1);
    runUpdates(*field, 1);
    Journeys result;
    int updates = 0;
    const std::pair<CellPos, CellPos> moves[] = {{{0, 0}, {4, 2}}, {{8, 4}, {0, 4}}, {{0, 4}, {0, 3}}};
    for (const auto& [from, to] : moves) {
        if (from == moves[2].first) {
            CBall* growing = field->putBall(2, 2, 3);
            growing->appear();
            growing->setTimer(0.0f);
        }
        while (!field->atRest()) {
            field->updateRules(16.0f);
            ++updates;
        }
        EXPECT_GE(field->pickUp(from.row, from.col), 0);
        EXPECT_TRUE(field->moveSelectedTo(to.row, to.col));
        field->clearSelection();
        for (int calls = 0; !field->atRest() && calls < 1000; ++calls) {
            const float meter = field->streakMeter();
            const float grownScale = field->ballAt(2, 2) ? field->ballAt(2, 2)->scale() : 0.0f;
            const int rolled = wholeJourneys ? field->updateRulesJourney(16.0f, 1000) : 0;
            if (rolled > 0) {
                result.rolledAtOnce += rolled;
                result.meterRoseOnTheWay = result.meterRoseOnTheWay || field->streakMeter() != meter;
                result.shrankOnTheWay = result.shrankOnTheWay || (grownScale > 1.0f && field->ballAt(2, 2)->scale() < grownScale);
                updates += rolled;
            } else {
                field->updateRules(16.0f);
                ++updates;
            }
            result.glimpses.push_back(glimpse(*field, updates, to));
        }
    }
    return result;
}

}  // namespace

// A ball rolling alone is rolled to its cell in one call, which must leave
// the board exactly where that many single updates leave it: the ball, the
// clocks, the score, the meter, the fade, the shake and the random numbers.
TEST(SimMeasuringMode, AWholeJourneyEndsWhereItsUpdatesEnd) {
    const Journeys whole = playThreeMoves(true);
    const Journeys single = playThreeMoves(false);
    ASSERT_GT(whole.rolledAtOnce, 20);
    EXPECT_TRUE(whole.meterRoseOnTheWay);
    EXPECT_TRUE(whole.shrankOnTheWay);
    compareAtTheSameUpdates(whole.glimpses, single.glimpses,
                            [](const Glimpse& g, const Glimpse& expected, const std::string& at) {
                                EXPECT_EQ(g.state, expected.state) << at;
                                EXPECT_EQ(g.rolling.x, expected.rolling.x) << at;
                                EXPECT_EQ(g.rolling.y, expected.rolling.y) << at;
                                EXPECT_EQ(g.rolling.z, expected.rolling.z) << at;
                                EXPECT_EQ(g.waypoints, expected.waypoints) << at;
                                EXPECT_EQ(g.grownScale, expected.grownScale) << at;
                                g.clocks.expectSameAs(expected.clocks, at);
                            });
}

// A journey that would run past the updates left, or a board with more than
// one ball on the move, is not taken whole: nothing changes.
TEST(SimMeasuringMode, AJourneyIsOnlyTakenWholeWhenNothingElseMoves) {
    auto field = makePlayBoard(nullptr);
    field->putBall(4, 0, 1);
    runUpdates(*field, 1);
    EXPECT_EQ(field->updateRulesJourney(16.0f, 1000), 0);  // at rest
    ASSERT_GE(field->pickUp(8, 4), 0);
    ASSERT_TRUE(field->moveSelectedTo(0, 4));
    field->updateRules(16.0f);
    const Glimpse before = glimpse(*field, 0, {0, 4});
    EXPECT_EQ(field->updateRulesJourney(16.0f, 2), 0);
    EXPECT_EQ(field->updateRulesJourney(0.0f, 1000), 0);
    // A ball growing in beside it.
    CBall* growing = field->putBall(2, 2, 3);
    growing->appear();
    growing->setTimer(0.0f);
    EXPECT_EQ(field->updateRulesJourney(16.0f, 1000), 0);
    const Glimpse after = glimpse(*field, 0, {0, 4});
    EXPECT_EQ(after.rolling.x, before.rolling.x);
    EXPECT_EQ(after.rolling.y, before.rolling.y);
    EXPECT_EQ(after.waypoints, before.waypoints);
    EXPECT_EQ(after.clocks.idle, before.clocks.idle);
    EXPECT_EQ(after.clocks.time, before.clocks.time);
}

namespace {

// Every cell's colour as the list kept beside the balls gives it, against the
// balls themselves; the first cell where they differ, or none.
std::string firstColourMismatch(const CField& field) {
    for (const CellPos& cell : field.cells()) {
        const int position = field.geometry().indexOf(cell.row, cell.col);
        const CBall* ball = field.ballAtIndex(position);
        if (field.ballColorAtIndex(position) != (ball ? ball->color() : -1)) {
            return "cell " + std::to_string(cell.row) + "," + std::to_string(cell.col);
        }
    }
    return {};
}

}  // namespace

// The bots read the colours from a list the board keeps beside its balls; it
// must follow every move, line, new ball, special ball and restored board.
TEST(SimMeasuringMode, TheColoursKeptBesideTheBallsFollowThem) {
    const std::vector<int> numbers = {60, 100};
    const std::vector<LevelDescription> levels = shippedLevels(numbers);
    for (size_t i = 0; i < levels.size(); ++i) {
        int checks = 0;
        std::string mismatch;
        std::optional<FieldSnapshot> kept;
        SimOptions options;
        options.bot = BotKind::Novice;
        options.fast = true;
        options.atRest = [&](const CField& field) {
            ++checks;
            if (mismatch.empty()) mismatch = firstColourMismatch(field);
            if (checks == 10) kept = field.snapshot();
        };
        playLevel(levels[i], 5, options);
        EXPECT_GT(checks, 10) << "level " << numbers[i];
        EXPECT_EQ(mismatch, "") << "level " << numbers[i];
        ASSERT_TRUE(kept.has_value());
        auto field = makeField(levels[i], nullptr, 5);
        field->restore(*kept);
        EXPECT_EQ(firstColourMismatch(*field), "") << "level " << numbers[i] << " restored";
    }
}

namespace {

// Everything of every ball an update can touch, and the board's clocks.
struct BallLook {
    int position = 0;
    int state = 0;
    float scale = 0.0f;
    float alpha = 0.0f;
    float timer = 0.0f;
    float size = 0.0f;
    Vec4 at;
};

struct Still {
    int updates = 0;
    int state = 0;
    std::vector<BallLook> balls;
    BoardClocks clocks;
};

Still still(const CField& field, int updates) {
    Still s;
    s.updates = updates;
    s.state = field.state();
    for (const CellPos& cell : field.cells()) {
        const CBall* ball = field.ballAt(cell);
        if (!ball) continue;
        s.balls.push_back({field.geometry().indexOf(cell.row, cell.col), ball->state(), ball->scale(), ball->alpha(),
                           ball->timer(), ball->size(), ball->position()});
    }
    s.clocks = BoardClocks::of(field);
    return s;
}

struct Waits {
    std::vector<Still> stills;
    // Updates taken in calls that ran several while a ball grew in or
    // exploded and none rolled.
    int waitedAtOnce = 0;
    bool grewAtOnce = false;
    bool explodedAtOnce = false;
};

// A line, then moves that bring new balls, each growing in after its own
// wait, on a small board. Measuring mode's calls that run many updates, or
// one update per call; a look after every call.
Waits playWithNewBalls(bool manyAtOnce) {
    auto field = makePlayBoard(nullptr, 10);
    field->putBall(4, 0, 1);
    field->putBall(4, 1, 1);
    field->putBall(0, 0, 1);
    Waits result;
    int updates = 0;
    auto runUntilRest = [&] {
        for (int calls = 0; !field->atRest() && calls < 2000; ++calls) {
            bool growing = false;
            bool exploding = false;
            bool rolling = false;
            for (const CellPos& cell : field->cells()) {
                const CBall* ball = field->ballAt(cell);
                if (!ball) continue;
                growing = growing || ball->state() == CBall::Appearing;
                exploding = exploding || ball->state() == CBall::Exploding;
                rolling = rolling || ball->state() == CBall::Moving;
            }
            const int ran = manyAtOnce ? field->updateRulesWhileQuiet(16.0f, 1000) : (field->updateRules(16.0f), 1);
            if (ran > 1 && !rolling && (growing || exploding)) {
                result.waitedAtOnce += ran;
                result.grewAtOnce = result.grewAtOnce || growing;
                result.explodedAtOnce = result.explodedAtOnce || exploding;
            }
            updates += ran;
            result.stills.push_back(still(*field, updates));
        }
    };
    runUntilRest();
    for (int move = 0; move < 6; ++move) {
        CellPos from{-1, -1};
        CellPos to{-1, -1};
        if (move == 0) {
            from = {0, 0};
            to = {4, 2};  // the line
        } else {
            // The first ball in row order to the last free cell it reaches.
            std::vector<CellPos> path;
            for (const CellPos& cell : field->cells()) {
                if (!field->ballAt(cell) || from.row >= 0) continue;
                for (auto it = field->cells().rbegin(); it != field->cells().rend(); ++it) {
                    if (field->ballAt(*it) || !field->findPath(cell.row, cell.col, it->row, it->col, path)) continue;
                    from = cell;
                    to = *it;
                    break;
                }
            }
        }
        if (from.row < 0) break;
        EXPECT_GE(field->pickUp(from.row, from.col), 0);
        EXPECT_TRUE(field->moveSelectedTo(to.row, to.col));
        field->clearSelection();
        runUntilRest();
    }
    return result;
}

}  // namespace

// Balls growing in and exploding, with nothing rolling, are run to the next
// change of any ball's state in one call: every ball, the clocks, the score,
// the meter, the fade, the shake and the random numbers must be where that
// many single updates leave them.
TEST(SimMeasuringMode, AQuietStretchEndsWhereItsUpdatesEnd) {
    const Waits many = playWithNewBalls(true);
    const Waits single = playWithNewBalls(false);
    ASSERT_GT(many.waitedAtOnce, 50);
    EXPECT_TRUE(many.grewAtOnce);
    EXPECT_TRUE(many.explodedAtOnce);
    const auto compare = [](const Still& m, const Still& expected, const std::string& at) {
        EXPECT_EQ(m.state, expected.state) << at;
        ASSERT_EQ(m.balls.size(), expected.balls.size()) << at;
        for (size_t b = 0; b < m.balls.size(); ++b) {
            const BallLook& got = m.balls[b];
            const BallLook& want = expected.balls[b];
            const std::string ball = at + " position " + std::to_string(want.position);
            EXPECT_EQ(got.position, want.position) << ball;
            EXPECT_EQ(got.state, want.state) << ball;
            EXPECT_EQ(got.scale, want.scale) << ball;
            EXPECT_EQ(got.alpha, want.alpha) << ball;
            EXPECT_EQ(got.timer, want.timer) << ball;
            EXPECT_EQ(got.size, want.size) << ball;
            EXPECT_EQ(got.at.x, want.at.x) << ball;
            EXPECT_EQ(got.at.y, want.at.y) << ball;
            EXPECT_EQ(got.at.z, want.at.z) << ball;
        }
        m.clocks.expectSameAs(expected.clocks, at);
    };
    compareAtTheSameUpdates(many.stills, single.stills, compare);
}
