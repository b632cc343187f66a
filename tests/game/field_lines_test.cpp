#include <gtest/gtest.h>

#include "field_test_support.h"
#include "game/rules/board_sounds.h"

namespace {

constexpr int kRed = 0;
constexpr int kBlue = 1;
constexpr int kGreen = 2;

// The sum of the awards for one resolution of n balls: 10 + 12 + 14 + ...
int resolutionPoints(int n) {
    int sum = 0;
    for (int k = 0; k < n; ++k) sum += 10 + 2 * k;
    return sum;
}

struct AxisCase {
    const char* name;
    std::vector<CellPos> cells;
};

TEST(FieldLines, ThreeInARowOnEachAxisExplodeAndScore36) {
    const AxisCase cases[] = {
        {"west-east", {{4, 2}, {4, 3}, {4, 4}}},
        {"north-west to south-east above the middle", {{1, 1}, {2, 2}, {3, 3}}},
        {"north-west to south-east across the middle", {{3, 3}, {4, 4}, {5, 4}}},
        {"south-west to north-east below the middle", {{7, 1}, {6, 2}, {5, 3}}},
        {"south-west to north-east across the middle", {{5, 3}, {4, 4}, {3, 4}}},
    };
    for (const AxisCase& c : cases) {
        RecordingHost host;
        auto field = makePlayBoard(&host);
        for (const CellPos& cell : c.cells) field->putBall(cell.row, cell.col, kRed);
        host.clear();
        field->update(16.0f);
        for (const CellPos& cell : c.cells) {
            ASSERT_NE(field->ballAt(cell), nullptr) << c.name;
            EXPECT_EQ(field->ballAt(cell)->state(), CBall::Exploding) << c.name;
        }
        EXPECT_EQ(field->score(), 36) << c.name;
        EXPECT_EQ(field->statScoreOnLevel(), 36) << c.name;
        EXPECT_EQ(field->statBallsExploded(), 3) << c.name;
        EXPECT_EQ(field->statChains(), 0) << c.name;
        EXPECT_EQ(host.soundCount(kSoundBreak), 1) << c.name;
        EXPECT_EQ(host.particles.size(), 75u) << c.name;
        ASSERT_EQ(host.texts.size(), 3u) << c.name;
        EXPECT_EQ(host.texts[0].text, "10");
        EXPECT_EQ(host.texts[2].text, "14");
        EXPECT_FLOAT_EQ(host.texts[0].size, 24.0f);
    }
}

TEST(FieldLines, TwoOfAColourOrABreakInTheRowMakeNoLine) {
    auto field = makePlayBoard(nullptr);
    field->putBall(4, 2, kRed);
    field->putBall(4, 3, kRed);
    field->putBall(4, 4, kBlue);
    field->putBall(4, 5, kRed);
    field->update(16.0f);
    EXPECT_EQ(field->score(), 0);
    EXPECT_EQ(field->ballAt(4, 2)->state(), CBall::Idle);
}

TEST(FieldLines, ExplodedBallsLeaveTheirCellsOneStepCleaner) {
    std::string map = uniformMap(9, 9, '0');
    const int middleStart = 5 + 6 + 7 + 8;
    map[static_cast<size_t>(middleStart + 1)] = '1';  // (4, 1) worn
    map[static_cast<size_t>(middleStart + 2)] = '4';  // (4, 2) locked: gets a ball
    auto field = makeField(makeLevel(9, 9, map, 5, 0), nullptr);
    field->putBall(8, 4, 4);
    finishIntro(*field);
    const int lockedColor = field->ballAt(4, 2)->color();
    field->putBall(4, 0, lockedColor);
    field->putBall(4, 1, lockedColor);
    settle(*field);
    EXPECT_EQ(field->ballAt(4, 0), nullptr);
    EXPECT_EQ(field->cellBackAt(4, 0)->state(), CCellBack::Worn);
    EXPECT_EQ(field->cellBackAt(4, 1)->state(), CCellBack::Clean);
    EXPECT_EQ(field->cellBackAt(4, 2)->state(), CCellBack::Dirty);
}

TEST(FieldLines, FourMakeAChainAndLeaveAColourStrikeBallWhereTheMovedBallStood) {
    RecordingHost host;
    auto field = makePlayBoard(&host);
    field->putBall(4, 1, kRed);
    field->putBall(4, 2, kRed);
    field->putBall(4, 4, kRed);
    field->putBall(3, 3, kRed);
    ASSERT_EQ(field->pickUp(3, 3), kRed);
    ASSERT_TRUE(field->moveSelectedTo(4, 3));
    while (!field->moveFinished()) field->update(16.0f);
    EXPECT_EQ(field->score(), resolutionPoints(4));
    EXPECT_EQ(field->statChains(), 1);
    EXPECT_EQ(field->lineStreak(), 1);
    EXPECT_EQ(field->ballAt(4, 3)->spawnKind(), CBall::kColorStrike);
    settle(*field);
    ASSERT_NE(field->ballAt(4, 3), nullptr);
    EXPECT_EQ(field->ballAt(4, 3)->color(), CBall::kColorStrike);
    EXPECT_EQ(field->ballAt(4, 1), nullptr);
    EXPECT_EQ(field->ballAt(4, 4), nullptr);
}

TEST(FieldLines, FiveMadeByAMoveScore70AndLeaveABlastBall) {
    auto field = makePlayBoard(nullptr);
    for (int col : {1, 2, 4, 5}) field->putBall(4, col, kGreen);
    field->putBall(2, 2, kGreen);
    ASSERT_EQ(field->pickUp(2, 2), kGreen);
    ASSERT_TRUE(field->moveSelectedTo(4, 3));
    while (!field->moveFinished()) field->update(16.0f);
    EXPECT_EQ(field->score(), 70);
    EXPECT_EQ(field->statChains(), 1);
    settle(*field);
    ASSERT_NE(field->ballAt(4, 3), nullptr);
    EXPECT_EQ(field->ballAt(4, 3)->color(), CBall::kBlast);
}

TEST(FieldLines, ALongLineWithoutAMovedBallLeavesItsSpecialBallOnOneOfItsCells) {
    auto field = makePlayBoard(nullptr);
    for (int col = 0; col < 6; ++col) field->putBall(4, col, kGreen);
    settle(*field);
    int blast = 0;
    for (int col = 0; col < 6; ++col) {
        if (field->ballAt(4, col)) {
            EXPECT_EQ(field->ballAt(4, col)->color(), CBall::kBlast);
            ++blast;
        }
    }
    EXPECT_EQ(blast, 1);
}

TEST(FieldLines, AJokerJoinsTwoLinesOnOneAxisAndIsListedOnce) {
    RecordingHost host;
    auto field = makePlayBoard(&host);
    field->putBall(4, 1, kRed);
    field->putBall(4, 2, kRed);
    field->putBall(4, 3, CBall::kJoker);
    field->putBall(4, 4, kBlue);
    field->putBall(4, 5, kBlue);
    host.clear();
    field->update(16.0f);
    // Five entries in one pass: red, red, joker, blue, blue.
    EXPECT_EQ(field->score(), 70);
    EXPECT_EQ(field->statBallsExploded(), 5);
    EXPECT_EQ(field->statChains(), 1);
    EXPECT_EQ(host.particles.size(), 125u);
    for (int col = 1; col <= 5; ++col) EXPECT_EQ(field->ballAt(4, col)->state(), CBall::Exploding);
}

TEST(FieldLines, ALineStartedFromAJokerCollectsOnlySpecialBalls) {
    auto field = makePlayBoard(nullptr);
    field->putBall(4, 1, CBall::kJoker);
    field->putBall(4, 2, CBall::kJoker);
    field->putBall(4, 3, kRed);
    field->update(16.0f);
    // Joker, joker, red does make a line, found from the red ball's side.
    EXPECT_EQ(field->score(), 36);
    auto lone = makePlayBoard(nullptr);
    lone->putBall(4, 1, CBall::kJoker);
    lone->putBall(4, 2, kRed);
    lone->putBall(4, 3, kBlue);
    lone->update(16.0f);
    EXPECT_EQ(lone->score(), 0);
}

TEST(FieldLines, ABallCompletingTwoLinesScoresInBothPasses) {
    RecordingHost host;
    auto field = makePlayBoard(&host);
    // A horizontal and a north-west line share (4, 4).
    for (const CellPos& cell : std::vector<CellPos>{{4, 2}, {4, 3}, {2, 2}, {3, 3}}) {
        field->putBall(cell.row, cell.col, kRed);
    }
    field->putBall(6, 6, kRed);
    ASSERT_EQ(field->pickUp(6, 6), kRed);
    ASSERT_TRUE(field->moveSelectedTo(4, 4));
    while (!field->moveFinished()) field->update(16.0f);
    // Six entries: the shared ball is listed, exploded and paid twice.
    EXPECT_EQ(field->score(), resolutionPoints(6));
    EXPECT_EQ(field->statBallsExploded(), 6);
    EXPECT_EQ(field->statChains(), 1);
    EXPECT_EQ(host.soundCount(kSoundBreak), 1);
}

TEST(FieldLines, AMoveWithoutALineBringsInThePreviewsAndResetsTheStreak) {
    RecordingHost host;
    auto field = makePlayBoard(&host, 10);
    const std::vector<CBall*> previews = field->previews();
    ASSERT_EQ(previews.size(), 6u);  // 61 cells at 10 percent
    CellPos target{-1, -1};
    for (const CellPos& cell : field->cells()) {
        bool previewed = false;
        for (const CBall* p : previews) {
            previewed = previewed || field->geometry().cellAt(p->position().x, p->position().y) == cell;
        }
        if (!previewed && !field->ballAt(cell) && target.row < 0 && cell.row == 0) target = cell;
    }
    ASSERT_EQ(field->pickUp(8, 4), 4);
    ASSERT_TRUE(field->moveSelectedTo(target.row, target.col));
    while (!field->moveFinished()) field->update(16.0f);
    EXPECT_EQ(field->state(), CField::Spawning);
    EXPECT_EQ(field->lineStreak(), 0);
    for (CBall* p : previews) {
        const CellPos cell = field->geometry().cellAt(p->position().x, p->position().y);
        EXPECT_EQ(field->ballAt(cell), p);
        EXPECT_EQ(p->state(), CBall::Appearing);
        EXPECT_FLOAT_EQ(p->timer(), 0.0f);
    }
    settle(*field);
    EXPECT_EQ(field->state(), CField::Play);
    EXPECT_EQ(ballCount(*field), 7);
    // Fresh previews were chosen once the new balls had grown in.
    EXPECT_EQ(field->previews().size(), 6u);
    EXPECT_GE(host.soundCount(kSoundAppear), 6);
}

TEST(FieldLines, DisplacedPreviewsMoveToFreeCellsAndExtrasDisappear) {
    auto field = makePlayBoard(nullptr);
    // Previews over the anchor's cell and over a cell that is taken now.
    field->putBall(0, 0, kRed);
    field->addPreview(field->cellCentre(8, 4), kBlue);
    field->addPreview(field->cellCentre(0, 0), kGreen);
    field->addPreview(field->cellCentre(2, 2), kBlue);
    field->placeNewBalls();
    EXPECT_EQ(field->state(), CField::Spawning);
    EXPECT_EQ(field->ballAt(2, 2)->color(), kBlue);
    EXPECT_EQ(ballCount(*field), 5);
    EXPECT_EQ(field->ballAt(0, 0)->color(), kRed);
    EXPECT_EQ(field->previews().size(), 3u);

    // A board with one free cell and two displaced previews keeps one of them.
    auto full = makePlayBoard(nullptr);
    for (const CellPos& cell : full->cells()) {
        if (!(cell == CellPos{0, 0})) full->putBall(cell.row, cell.col, (cell.row + 2 * cell.col) % 3);
    }
    full->addPreview(full->cellCentre(4, 4), CBall::kJoker);
    full->addPreview(full->cellCentre(5, 5), CBall::kJoker);
    full->placeNewBalls();
    EXPECT_EQ(ballCount(*full), 61);
    EXPECT_EQ(full->ballAt(0, 0)->color(), CBall::kJoker);
    EXPECT_EQ(full->previews().size(), 1u);
}

TEST(FieldLines, NewBallsThatCompleteALineExplodeWithoutTouchingTheStreak) {
    auto field = makePlayBoard(nullptr);
    field->putBall(4, 1, kRed);
    field->putBall(4, 2, kRed);
    field->addPreview(field->cellCentre(4, 3), kRed);
    field->placeNewBalls();
    settle(*field);
    EXPECT_EQ(field->score(), 36);
    EXPECT_EQ(field->lineStreak(), 0);
    EXPECT_EQ(field->state(), CField::Play);
}

TEST(FieldLines, FiveMovesInARowWithLinesSetOffASmallBlast) {
    RecordingHost host;
    auto field = makePlayBoard(&host);
    for (int move = 1; move <= 5; ++move) {
        // Two reds in row 2 and one waiting in row 6; it rolls in to make three.
        field->putBall(2, 0, kRed);
        field->putBall(2, 1, kRed);
        field->putBall(6, 0, kRed);
        ASSERT_EQ(field->pickUp(6, 0), kRed) << "move " << move;
        ASSERT_TRUE(field->moveSelectedTo(2, 2));
        while (!field->moveFinished()) field->update(16.0f);
        if (move < 5) {
            EXPECT_EQ(field->lineStreak(), move);
            EXPECT_FALSE(field->effectsRunning());
        }
        if (move == 5) {
            EXPECT_EQ(field->lineStreak(), 0);
            ASSERT_EQ(field->effects().size(), 1u);
            const auto* ring = dynamic_cast<const CBlastRing*>(field->effects()[0].get());
            ASSERT_NE(ring, nullptr);
            EXPECT_NEAR(ring->sparks()[0].target.x, field->cellCentre(2, 2).x + 45.0f, 0.01f);
            EXPECT_EQ(field->shaker().pendingOffsets(), 8u);
        }
        settle(*field);
    }
}

// Colour-strike and blast balls never start a line, so a run of them alone
// stands until a line test walks into it from a ball that is not resting: a
// ball on its way to the cell beside the run lends it its colour, and any ball
// coming to rest elsewhere meanwhile runs that test.
TEST(FieldLines, ARunOfStrikeAndBlastBallsGoesOffWhileABallRollsInBesideIt) {
    for (size_t a = 0; a < kLineAxes.size(); ++a) {
        const Axis& axis = kLineAxes[a];
        auto field = makePlayBoard(nullptr);
        const FieldGeometry& g = field->geometry();
        const CellPos run[] = {{4, 4}, g.step({4, 4}, axis.opposite), g.step(g.step({4, 4}, axis.opposite), axis.opposite)};
        const CellPos beside = g.step({4, 4}, axis.first);
        field->putBall(run[0].row, run[0].col, CBall::kColorStrike);
        field->putBall(run[1].row, run[1].col, CBall::kBlast);
        field->putBall(run[2].row, run[2].col, CBall::kColorStrike);
        field->putBall(0, 0, kRed);
        CBall* late = field->putBall(8, 0, kBlue);
        field->update(16.0f);
        for (const CellPos& cell : run) ASSERT_EQ(field->ballAt(cell)->state(), CBall::Idle) << "axis " << a;
        // The blue ball grows in again while the red one rolls the long way.
        late->appear();
        late->setTimer(0.0f);
        ASSERT_EQ(field->pickUp(0, 0), kRed);
        ASSERT_TRUE(field->moveSelectedTo(beside.row, beside.col));
        while (late->state() != CBall::Idle) field->update(16.0f);
        ASSERT_EQ(field->ballAt(beside)->state(), CBall::Moving) << "axis " << a;
        for (const CellPos& cell : run) EXPECT_EQ(field->ballAt(cell)->state(), CBall::Exploding) << "axis " << a;
    }
}

// A rolled ball that lands in the middle of two lines on different axes sets
// off both, each pass paying its own balls.
TEST(FieldLines, ABallRollingInBetweenTwoPairsSetsOffBothLines) {
    RecordingHost host;
    auto field = makePlayBoard(&host);
    const FieldGeometry& g = field->geometry();
    const CellPos centre{4, 4};
    const Axis& across = kLineAxes[0];
    const Axis& slant = kLineAxes[2];
    for (const CellPos& cell : {g.step(centre, across.first), g.step(centre, across.opposite),
                                g.step(centre, slant.first), g.step(centre, slant.opposite)}) {
        field->putBall(cell.row, cell.col, kGreen);
    }
    field->putBall(0, 0, kGreen);
    settle(*field);
    ASSERT_EQ(field->score(), 0);
    ASSERT_EQ(field->pickUp(0, 0), kGreen);
    ASSERT_TRUE(field->moveSelectedTo(centre.row, centre.col));
    while (!field->moveFinished()) field->update(16.0f);
    // Three balls in each pass, listed in one resolution; the shared one is
    // paid twice.
    EXPECT_EQ(field->score(), resolutionPoints(6));
    EXPECT_EQ(field->statBallsExploded(), 6);
    EXPECT_EQ(field->ballAt(centre)->state(), CBall::Exploding);
    EXPECT_EQ(field->lineStreak(), 1);
}

// A ball rolling into a row: the lines found through it depend on which
// colours the balls on each side share with it (jokers join any colour and
// make lines of their own; a ball of another colour ends the walk).
TEST(FieldLines, ABallRollingIntoARowFindsTheLinesItsColoursAllow) {
    constexpr int kNone = -1;
    constexpr int kJoker = CBall::kJoker;
    struct Case {
        const char* name;
        int row[5];  // columns 2 to 6 of the middle row; the middle is the mover
        int exploded;
    };
    const Case cases[] = {
        {"joker between red", {kRed, kJoker, kRed, kBlue, kBlue}, 3},
        {"jokers alone", {kNone, kJoker, kJoker, kJoker, kNone}, 3},
        // The joker is in both lines but listed once: one axis.
        {"joker joins both sides", {kRed, kRed, kJoker, kBlue, kBlue}, 5},
        {"other colour before the joker", {kRed, kBlue, kJoker, kRed, kRed}, 3},
        {"four through a joker", {kBlue, kRed, kRed, kJoker, kRed}, 4},
        {"broken by another colour", {kRed, kBlue, kRed, kBlue, kRed}, 0},
        // A level may ask for more colours than the usual ones; jokers join
        // those too, and a colour of any number makes its own lines.
        {"jokers beside a twenty-first colour", {kJoker, kJoker, 20, kNone, kNone}, 3},
        {"a forty-sixth colour", {kNone, 45, 45, 45, kNone}, 3},
        {"two far colours side by side", {kNone, 45, 46, 45, kNone}, 0},
    };
    for (const Case& c : cases) {
        auto field = makePlayBoard(nullptr);
        for (int i = 0; i < 5; ++i) {
            if (i != 2 && c.row[i] != kNone) field->putBall(4, 2 + i, c.row[i]);
        }
        field->putBall(0, 0, c.row[2]);
        settle(*field);
        ASSERT_EQ(field->score(), 0) << c.name;
        ASSERT_EQ(field->pickUp(0, 0), c.row[2]) << c.name;
        ASSERT_TRUE(field->moveSelectedTo(4, 4)) << c.name;
        while (!field->moveFinished()) field->update(16.0f);
        EXPECT_EQ(field->statBallsExploded(), c.exploded) << c.name;
    }
}

}  // namespace
