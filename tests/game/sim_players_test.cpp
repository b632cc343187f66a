// The simulator's three bots on tiny boards: each one's defining habit, and
// that a seed fixes what it does.
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "field_test_support.h"
#include "sim_players.h"

namespace {

constexpr int kRed = 0;
constexpr int kBlue = 1;
constexpr int kAnchor = 4;  // makePlayBoard's resting ball at (8, 4)

struct Ball {
    CellPos cell;
    int color;
};

std::unique_ptr<CField> boardWith(const std::vector<Ball>& balls) {
    auto field = makePlayBoard(nullptr);
    for (const Ball& b : balls) EXPECT_NE(field->putBall(b.cell.row, b.cell.col, b.color), nullptr);
    return field;
}

bool isNeighbour(const CField& field, CellPos a, CellPos b) {
    for (const CellPos& n : field.geometry().neighbours(a.row, a.col)) {
        if (n == b) return true;
    }
    return false;
}

// Two reds on row 4 wait for a third at (4, 2); a lone red far away can bring it.
const std::vector<Ball> kRedLineWaiting = {{{4, 0}, kRed}, {{4, 1}, kRed}, {{0, 0}, kRed}};

TEST(SimPlayers, EveryBotThatPlansTakesALineOneMoveAway) {
    struct Case {
        BotKind bot;
        std::vector<Ball> extra;
    };
    const Case cases[] = {
        {BotKind::Strong, {}},
        {BotKind::Novice, {}},
        // The casual bot sees the red line even with more blues about.
        {BotKind::Casual, {{{2, 0}, kBlue}, {{2, 6}, kBlue}, {{6, 6}, kBlue}, {{8, 0}, kBlue}}},
        // Balls of colours past the bots' colour masks (a level may ask for
        // any number of colours) are passed over, beside the red line too.
        {BotKind::Novice, {{{2, 0}, 40}, {{2, 1}, 40}, {{4, 3}, 45}, {{6, 6}, 33}}},
        {BotKind::Casual, {{{2, 0}, 40}, {{2, 1}, 40}, {{4, 3}, 45}, {{6, 6}, 33}}},
        {BotKind::Strong, {{{2, 0}, 40}, {{2, 1}, 40}, {{4, 3}, 45}, {{6, 6}, 33}}},
    };
    for (const Case& c : cases) {
        std::vector<Ball> balls = kRedLineWaiting;
        balls.insert(balls.end(), c.extra.begin(), c.extra.end());
        auto field = boardWith(balls);
        int planned = 0;
        for (unsigned int seed = 1; seed <= 20; ++seed) {
            const auto move = makePlayer(c.bot, seed)->chooseMove(*field);
            ASSERT_TRUE(move) << botKindName(c.bot);
            if (c.bot == BotKind::Casual && move->value == 0) continue;  // a move without a plan
            ++planned;
            EXPECT_EQ(move->to, (CellPos{4, 2})) << botKindName(c.bot) << " seed " << seed;
            EXPECT_EQ(field->ballAt(move->from)->color(), kRed) << botKindName(c.bot);
        }
        EXPECT_GT(planned, 10) << botKindName(c.bot);
    }
}

// A ball that moves along its own line leaves its cell empty: two reds side
// by side can never make a line, on any axis, whichever one moves which way.
// The strong bot weighs each target once per colour and walks again only the
// axis the moving ball stood on; counting the ball twice would make it see a
// line of three here.
TEST(SimPlayers, StrongBotNeverCountsTheMovingBallAsItsOwnPartner) {
    auto lineBoard = boardWith(kRedLineWaiting);
    const auto line = makePlayer(BotKind::Strong, 1)->chooseMove(*lineBoard);
    ASSERT_TRUE(line);
    for (const Axis& axis : kLineAxes) {
        auto field = makePlayBoard(nullptr);
        const CellPos first{4, 4};
        const CellPos second = field->geometry().step(first, axis.first);
        ASSERT_NE(field->putBall(first.row, first.col, kRed), nullptr);
        ASSERT_NE(field->putBall(second.row, second.col, kRed), nullptr);
        const auto move = makePlayer(BotKind::Strong, 1)->chooseMove(*field);
        ASSERT_TRUE(move);
        EXPECT_LT(move->value, line->value) << "axis " << static_cast<int>(axis.first) << " moves (" << move->from.row
                                            << "," << move->from.col << ") to (" << move->to.row << ","
                                            << move->to.col << ")";
    }
}

// No line is a move away. Four blues outnumber two reds: the casual bot
// builds with blue, beside another blue, a pair with room to grow.
TEST(SimPlayers, CasualBotBuildsWithTheColourItHasMostOf) {
    std::vector<Ball> balls = {{{0, 0}, kRed}, {{0, 4}, kRed}};
    for (CellPos cell : {CellPos{2, 0}, CellPos{2, 6}, CellPos{6, 6}, CellPos{8, 0}}) balls.push_back({cell, kBlue});
    auto field = boardWith(balls);
    int planned = 0;
    for (unsigned int seed = 1; seed <= 20; ++seed) {
        const auto move = makePlayer(BotKind::Casual, seed)->chooseMove(*field);
        ASSERT_TRUE(move);
        if (move->value == 0) continue;
        ++planned;
        EXPECT_EQ(field->ballAt(move->from)->color(), kBlue) << "seed " << seed;
        EXPECT_EQ(move->value, 2) << "seed " << seed;
        bool besideBlue = false;
        for (const Ball& b : balls) {
            if (b.color == kBlue && b.cell != move->from && isNeighbour(*field, move->to, b.cell)) besideBlue = true;
        }
        EXPECT_TRUE(besideBlue) << "seed " << seed;
    }
    EXPECT_GT(planned, 10);
}

TEST(SimPlayers, CasualBotSometimesMovesWithoutAPlan) {
    auto field = boardWith(kRedLineWaiting);
    int unplanned = 0;
    constexpr int kSeeds = 400;
    for (unsigned int seed = 1; seed <= kSeeds; ++seed) {
        const auto move = makePlayer(BotKind::Casual, seed)->chooseMove(*field);
        ASSERT_TRUE(move);
        if (move->value == 0) ++unplanned;
    }
    // One move in eight, give or take what 400 draws scatter.
    EXPECT_GT(unplanned, kSeeds / 16);
    EXPECT_LT(unplanned, kSeeds / 4);
}

// No line is a move away: the novice moves some ball next to another of its
// colour, whichever ball it happens to take.
TEST(SimPlayers, NoviceWithoutALineMovesABallTowardItsKind) {
    const std::vector<Ball> balls = {{{0, 0}, kRed}, {{0, 4}, kRed}, {{6, 4}, kAnchor}, {{2, 6}, kBlue}, {{7, 0}, kBlue}};
    auto field = boardWith(balls);
    std::vector<CellPos> moved;
    for (unsigned int seed = 1; seed <= 12; ++seed) {
        const auto move = makePlayer(BotKind::Novice, seed)->chooseMove(*field);
        ASSERT_TRUE(move);
        const int color = field->ballAt(move->from)->color();
        bool besideKind = false;
        for (const CellPos& cell : field->cells()) {
            const CBall* other = field->ballAt(cell);
            if (other && cell != move->from && other->color() == color && isNeighbour(*field, move->to, cell)) {
                besideKind = true;
            }
        }
        EXPECT_TRUE(besideKind) << "seed " << seed;
        moved.push_back(move->from);
    }
    // Which ball moves is left to chance.
    bool differs = false;
    for (const CellPos& from : moved) differs = differs || from != moved.front();
    EXPECT_TRUE(differs);
}

TEST(SimPlayers, ASeedFixesEveryBotsMoves) {
    const std::vector<Ball> balls = {{{0, 0}, kRed}, {{0, 4}, kRed}, {{2, 6}, kBlue}, {{7, 0}, kBlue}, {{4, 4}, kBlue}};
    auto field = boardWith(balls);
    for (BotKind bot : {BotKind::Strong, BotKind::Casual, BotKind::Novice}) {
        auto first = makePlayer(bot, 5);
        auto second = makePlayer(bot, 5);
        for (int turn = 0; turn < 10; ++turn) {
            const auto a = first->chooseMove(*field);
            const auto b = second->chooseMove(*field);
            ASSERT_TRUE(a && b);
            EXPECT_EQ(a->from, b->from) << botKindName(bot);
            EXPECT_EQ(a->to, b->to) << botKindName(bot);
        }
    }
}

// A view that follows one board from move to move works out only what the
// changed cells can have changed; it must answer exactly as a view that reads
// the board afresh: the same line chances, the same free areas, the same
// balls free to move and the same reachable cells.
TEST(SimPlayers, AViewKeptAcrossChangesAnswersAsAFreshOne) {
    struct Edit {
        CellPos from;  // {-1, -1}: put a ball of the colour on to
        CellPos to;
        int color;
    };
    struct Case {
        const char* name;
        std::vector<Ball> balls;
        std::vector<Edit> edits;
    };
    // Row 4 runs right across the 9-row board; alternating colours make no line.
    std::vector<Ball> wall;
    for (int col = 0; col < 9; ++col) wall.push_back({{4, col}, col % 2 == 0 ? kRed : kBlue});
    std::vector<Ball> openWall(wall.begin(), wall.end() - 1);
    // The same wall with a second gap: closing the last one leaves the
    // cells either side joined the long way round.
    std::vector<Ball> twoGaps = openWall;
    twoGaps.erase(twoGaps.begin() + 2);
    // Balls round the corner cell but one: the last closes it off alone.
    std::vector<Ball> corner;
    const auto empty = makePlayBoard(nullptr);
    for (const CellPos& n : empty->geometry().neighbours(0, 0)) {
        if (empty->cellExists(n.row, n.col)) corner.push_back({n, corner.size() % 2 == 0 ? kRed : kBlue});
    }
    const Ball cornerLast = corner.back();
    corner.pop_back();
    // The same with a ball of a third colour on the corner cell.
    std::vector<Ball> boxed = corner;
    boxed.push_back({{0, 0}, 2});
    const Case cases[] = {
        {"the last ball of a wall splits the free cells", openWall, {{{-1, -1}, {4, 8}, kRed}}},
        {"a ball leaving a wall joins them again", wall, {{{4, 8}, {0, 0}, 0}}},
        {"a wall closed and opened again, twice",
         openWall,
         {{{-1, -1}, {4, 8}, kRed}, {{4, 8}, {0, 2}, 0}, {{-1, -1}, {4, 8}, kBlue}, {{4, 8}, {6, 3}, 0}}},
        {"a gap closed while another stays open", twoGaps, {{{-1, -1}, {4, 8}, kRed}}},
        {"a single free cell closed off and opened again",
         corner,
         {{{-1, -1}, cornerLast.cell, cornerLast.color}, {{cornerLast.cell}, {6, 3}, 0}}},
        {"a ball boxed into the corner and let out again",
         boxed,
         {{{-1, -1}, cornerLast.cell, cornerLast.color}, {{corner.front().cell}, {6, 3}, 0}}},
        {"balls put and moved inside one area", {{{4, 4}, kRed}, {{2, 2}, kBlue}},
         {{{-1, -1}, {6, 3}, kBlue}, {{2, 2}, {7, 1}, 0}, {{-1, -1}, {3, 3}, kRed}}},
        // (4, 0) waits for a red beside two; the second red leaving takes that
        // chance away two cells off.
        {"a run losing a ball away from its free end", {{{4, 1}, kRed}, {{4, 2}, kRed}},
         {{{4, 2}, {0, 4}, 0}}},
        // Jokers join any colour: a red beyond them names the line's colour.
        {"a colour named past jokers", {{{2, 1}, CBall::kJoker}, {{2, 2}, kBlue}},
         {{{-1, -1}, {2, 3}, kBlue}, {{-1, -1}, {2, 4}, kRed}}},
    };
    for (const Case& c : cases) {
        auto field = boardWith(c.balls);
        BoardView kept;
        kept.read(*field);
        for (const Edit& edit : c.edits) {
            if (edit.from.row < 0) {
                ASSERT_NE(field->putBall(edit.to.row, edit.to.col, edit.color), nullptr) << c.name;
            } else {
                ASSERT_GE(field->pickUp(edit.from.row, edit.from.col), 0) << c.name;
                ASSERT_TRUE(field->moveSelectedTo(edit.to.row, edit.to.col)) << c.name;
                settle(*field);
            }
            kept.read(*field);
            BoardView fresh;
            fresh.read(*field);
            std::vector<int> keptCells, freshCells;
            std::vector<uint32_t> keptColors, freshColors;
            kept.lineChances(keptCells, keptColors);
            fresh.lineChances(freshCells, freshColors);
            EXPECT_EQ(keptCells, freshCells) << c.name;
            EXPECT_EQ(keptColors, freshColors) << c.name;
            const FieldGeometry& g = field->geometry();
            for (const CellPos& a : field->cells()) {
                if (fresh.colorAt(a) != -1) {
                    EXPECT_EQ(kept.canMove(a), fresh.canMove(a)) << c.name << " from " << a.row << "," << a.col;
                    std::vector<CellPos> keptReach, freshReach;
                    kept.reachable(a, keptReach);
                    fresh.reachable(a, freshReach);
                    EXPECT_TRUE(keptReach == freshReach) << c.name << " from " << a.row << "," << a.col;
                    continue;
                }
                for (const CellPos& b : field->cells()) {
                    if (fresh.colorAt(b) != -1) continue;
                    const int pa = g.indexOf(a.row, a.col);
                    const int pb = g.indexOf(b.row, b.col);
                    EXPECT_EQ(kept.areaOf(pa) == kept.areaOf(pb), fresh.areaOf(pa) == fresh.areaOf(pb))
                        << c.name << ": " << a.row << "," << a.col << " and " << b.row << "," << b.col;
                }
            }
        }
    }
}

// A kept view reads only the cells the board noted as changed since; when the
// board's list of changes has started over since that read, it must read
// every cell again.
TEST(SimPlayers, AViewKeptWhileTheBoardsChangeListStartsOverReadsEveryCell) {
    auto field = boardWith({{{4, 4}, kRed}, {{2, 2}, kBlue}});
    BoardView kept;
    kept.read(*field);
    const unsigned round = field->colourChangeRound();
    // A move the new list will not hold; then a ball rolled to and fro,
    // unread, until the list has started over and grown again past where
    // the view stopped.
    ASSERT_TRUE(field->pickUp(2, 2) >= 0 && field->moveSelectedTo(6, 3));
    settle(*field);
    CellPos at{4, 4};
    int movesAfter = 0;
    for (int move = 0; movesAfter < 4; ++move) {
        if (field->colourChangeRound() != round) ++movesAfter;
        const CellPos to = move % 2 == 0 ? CellPos{0, 0} : CellPos{4, 4};
        ASSERT_GE(field->pickUp(at.row, at.col), 0) << "move " << move;
        ASSERT_TRUE(field->moveSelectedTo(to.row, to.col)) << "move " << move;
        settle(*field);
        at = to;
    }
    ASSERT_NE(field->putBall(4, 5, kRed), nullptr);
    kept.read(*field);
    BoardView fresh;
    fresh.read(*field);
    for (const CellPos& cell : field->cells()) {
        EXPECT_EQ(kept.colorAt(cell), fresh.colorAt(cell)) << cell.row << "," << cell.col;
        EXPECT_EQ(kept.canMove(cell), fresh.canMove(cell)) << cell.row << "," << cell.col;
    }
    std::vector<int> keptCells, freshCells;
    std::vector<uint32_t> keptColors, freshColors;
    kept.lineChances(keptCells, keptColors);
    fresh.lineChances(freshCells, freshColors);
    EXPECT_EQ(keptCells, freshCells);
    EXPECT_EQ(keptColors, freshColors);
}

// A new board built where the last one stood is read afresh, not from the
// old board's list of changes.
TEST(SimPlayers, AViewReadsANewBoardAtTheSameAddressAfresh) {
    const LevelDescription level = makeLevel(9, 9, uniformMap(9, 9, '0'));
    FieldOptions options;
    options.seed = 1;
    alignas(CField) unsigned char storage[sizeof(CField)];
    CField* first = new (storage) CField(level, 1, options);
    first->putBall(4, 4, kRed);
    first->putBall(2, 2, kBlue);
    BoardView kept;
    kept.read(*first);
    first->~CField();
    CField* second = new (storage) CField(level, 1, options);
    for (int col = 0; col < 6; ++col) second->putBall(0, col, col % 2 == 0 ? kRed : kBlue);
    kept.read(*second);
    BoardView fresh;
    fresh.read(*second);
    for (const CellPos& cell : second->cells()) {
        EXPECT_EQ(kept.colorAt(cell), fresh.colorAt(cell)) << cell.row << "," << cell.col;
    }
    second->~CField();
}

TEST(SimPlayers, NoMoveWhenNoBallCanRoll) {
    auto field = makePlayBoard(nullptr);
    field->setCellState(8, 4, CCellBack::Locked);  // the anchor, the only ball, is stuck
    for (BotKind bot : {BotKind::Strong, BotKind::Casual, BotKind::Novice}) {
        EXPECT_FALSE(makePlayer(bot, 1)->chooseMove(*field)) << botKindName(bot);
    }
}

TEST(SimPlayers, BotNamesReadBack) {
    for (BotKind bot : {BotKind::Strong, BotKind::Casual, BotKind::Novice}) {
        EXPECT_EQ(botKindFromName(botKindName(bot)), bot);
    }
    EXPECT_FALSE(botKindFromName("expert"));
}

}  // namespace
