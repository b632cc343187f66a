// What the board shows beside its sprites: the trail along the shown path, the
// sparkles around the picked ball, the idle blink, the streak countdown and
// the statistics panel's lines.
#include <gtest/gtest.h>

#include <cmath>

#include "field_test_support.h"
#include "game/field_decor.h"
#include "app/core/random.h"

namespace {

// Distance in the plane of the board; z and w are left out.
float distance(const Vec4& a, const Vec4& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// A board in play with a ball picked at (4, 2) and the pointer on target.
std::unique_ptr<CField> boardWithPath(RecordingHost& host, int targetRow, int targetCol) {
    // The board goes on using the host after this function returns, so callers declare the host
    // before the board they receive.
    auto field = makePlayBoard(&host);
    field->putBall(4, 2, 1);
    EXPECT_EQ(field->pickUp(4, 2), 1);
    const Vec4 target = field->cellCentre(targetRow, targetCol);
    // Finds the path to the given pixel directly, so the host's pointer need not be set.
    field->refreshPathPreviewAt(static_cast<int>(target.x), static_cast<int>(target.y));
    return field;
}

// A path of two cells has no inner cells, so the trail is a single segment. The target lies to the
// right in the same row, so the 18 pixels are added to x and y stays the same.
TEST(PathTrail, TwoCellsRunFrom18PixelsOffThePickedBallToTheTarget) {
    RecordingHost host;
    auto field = boardWithPath(host, 4, 3);
    ASSERT_EQ(field->lastPath().size(), 2u);
    const std::vector<Vec4> points = pathTrailPoints(*field);
    ASSERT_EQ(points.size(), 2u);
    const Vec4 ball = field->cellCentre(4, 2);
    const Vec4 target = field->cellCentre(4, 3);
    EXPECT_NEAR(points[0].x, ball.x + 18.0f, 1e-4);
    EXPECT_NEAR(points[0].y, ball.y, 1e-4);
    EXPECT_NEAR(points[1].x, target.x, 1e-4);
    EXPECT_NEAR(points[1].y, target.y, 1e-4);
}

// The path runs through columns 2 to 5 and has two inner cells, which gives 1 + 2 * 2 + 1 = 6
// points.
TEST(PathTrail, InnerCellsAddPointsBesideTheirCentres) {
    RecordingHost host;
    auto field = boardWithPath(host, 4, 5);
    const std::vector<CellPos> path = field->lastPath();
    ASSERT_EQ(path.size(), 4u);
    const std::vector<Vec4> points = pathTrailPoints(*field);
    // first, two per inner cell, last
    ASSERT_EQ(points.size(), 6u);
    // Inner cell i owns points 2i - 1 and 2i: cell 1 has points 1 and 2, cell 2 has points 3 and
    // 4. Point 0 belongs to the ball and the last one to the target.
    for (size_t i = 1; i + 1 < path.size(); ++i) {
        const Vec4 centre = field->cellCentre(path[i].row, path[i].col);
        EXPECT_NEAR(distance(points[2 * i - 1], centre), 10.0f, 1e-3);
        EXPECT_NEAR(distance(points[2 * i], centre), 10.0f, 1e-3);
    }
}

TEST(PathTrail, CellsBehindARollingBallDropOutOfTheTrail) {
    RecordingHost host;
    auto field = boardWithPath(host, 4, 5);
    const std::vector<CellPos> path = field->lastPath();
    // The markers the ball has passed turn negative.
    field->pathPointAt(path[0].row, path[0].col)->setAlphaStep(-0.04f);
    field->pathPointAt(path[1].row, path[1].col)->setAlphaStep(-0.04f);
    const std::vector<Vec4> points = pathTrailPoints(*field);
    // Only the third cell's point toward the last and the last remain.
    ASSERT_EQ(points.size(), 2u);
    EXPECT_NEAR(distance(points.back(), field->cellCentre(4, 5)), 0.0f, 1e-4);
    // With the third cell passed as well, just the target's own point is left and there is no
    // segment to draw.
    field->pathPointAt(path[2].row, path[2].col)->setAlphaStep(-0.04f);
    EXPECT_EQ(pathTrailPoints(*field).size(), 1u) << "one point makes no trail";
}

TEST(PathTrail, SparksFizzAlongTheSegments) {
    RecordingHost host;
    auto field = boardWithPath(host, 4, 5);
    const std::vector<Vec4> points = pathTrailPoints(*field);
    // A fixed seed gives the same sparks on each run, so the limits on their number cannot fail by
    // chance.
    DecorRandom::seed(7);
    host.clear();
    for (int frame = 0; frame < 20; ++frame) spawnPathTrail(*field, host);
    // Each frame makes 8 tries on each segment. Six points give five segments, so 20 * 8 * 5 = 800
    // tries, and between 200 and 600 of them should become sparks.
    const size_t candidates = 20 * 8 * (points.size() - 1);
    EXPECT_GT(host.particles.size(), candidates / 4) << "about one in two";
    EXPECT_LT(host.particles.size(), candidates * 3 / 4);
    for (const auto& spark : host.particles) {
        EXPECT_GE(spark.size, 2.0f);
        EXPECT_LT(spark.size, 6.0f);
        EXPECT_LE(std::hypot(spark.velocity.x, spark.velocity.y), 0.99f + 1e-4f);
        // On one of the segments.
        bool onSegment = false;
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            const float whole = distance(points[i], points[i + 1]);
            // A point lies on a segment if its distances to both ends add up to the segment's
            // length. One pixel beside the middle of a 20-pixel segment the sum is already about
            // 20.1, well over the tolerance.
            const float parts = distance(points[i], spark.position) + distance(spark.position, points[i + 1]);
            onSegment = onSegment || std::fabs(parts - whole) < 1e-2f;
        }
        EXPECT_TRUE(onSegment);
    }
}

TEST(PickedBallSparkles, ARingOfSparksAroundARestingPickedBallOnly) {
    RecordingHost host;
    auto field = makePlayBoard(&host);
    field->putBall(4, 4, 1);
    host.clear();
    spawnPickedBallSparkles(*field, host);
    EXPECT_TRUE(host.particles.empty()) << "nothing picked";

    ASSERT_EQ(field->pickUp(4, 4), 1);
    // Steps average 4.95 degrees, and 360 / 4.95 is about 73. The limits below are likely values
    // and not strict ones, since steps of 9.9 throughout would close the ring after 37 sparks; the
    // fixed seed keeps the number the same on each run.
    DecorRandom::seed(3);
    spawnPickedBallSparkles(*field, host);
    // Steps of 0 to 9.9 degrees until a full turn: some seventy sparks.
    EXPECT_GE(host.particles.size(), 50u);
    EXPECT_LE(host.particles.size(), 120u);
    const Vec4 centre = field->cellCentre(4, 4);
    for (const auto& spark : host.particles) {
        EXPECT_NEAR(distance(spark.position, centre), 18.0f, 1e-3);
        EXPECT_GE(spark.size, 2.0f);
        EXPECT_LT(spark.size, 4.0f);
        // Moving outward, away from the ball.
        const float outward = (spark.position.x - centre.x) * spark.velocity.x +
                              (spark.position.y - centre.y) * spark.velocity.y;
        // The dot product of the offset from the centre and the velocity is negative for a spark
        // that moves inward. Zero is allowed for one that stands still.
        EXPECT_GE(outward, 0.0f);
    }

    // The ring's sparks must go first, because the check below expects an empty list.
    host.clear();
    const Vec4 target = field->cellCentre(4, 7);
    ASSERT_TRUE(field->moveSelectedTo(4, 7));
    (void)target;
    spawnPickedBallSparkles(*field, host);
    EXPECT_TRUE(host.particles.empty()) << "a rolling ball is no longer picked";
}

// The blink covers 18000 to 19999 ms of each 20000. Within it the first 200 ms of every 400 are
// red, the limit included: 18200 is on and 18201 off. At 58600 the third round is 600 ms into its
// blink, and 600 % 400 = 200 is still on.
TEST(IdleBlink, RedForTheLastTwoSecondsOfEveryTwentyFlashingEvery400Ms) {
    const struct {
        int idleMs;
        bool on;
    } cases[] = {{0, false},     {17999, false}, {18000, true},  {18200, true},  {18201, false},
                 {18399, false}, {18400, true},  {19999, false}, {19800, true},  {20000, false},
                 {38000, true},  {38250, false}, {58600, true}};
    for (const auto& c : cases) EXPECT_EQ(idleBlinkShows(c.idleMs), c.on) << c.idleMs << " ms";
}

// The text is 5 minus the streak, except that a streak of 4 shows the mark instead of 1.
TEST(StreakCountdown, CountsDownToARedExclamationMark) {
    const struct {
        int streak;
        const char* text;
        bool red;
    } cases[] = {{0, "5", false}, {1, "4", false}, {3, "2", false}, {4, "!", true}};
    for (const auto& c : cases) {
        const StreakCountdown countdown = streakCountdown(c.streak);
        EXPECT_EQ(countdown.text, c.text);
        // The red component is 1 in both colours, so green is what tells them apart.
        EXPECT_FLOAT_EQ(countdown.colour.g, c.red ? 0.0f : 1.0f);
        EXPECT_FLOAT_EQ(countdown.colour.r, 1.0f);
    }
}

// The groups are written out as numbers, so a change in the states' values that moved a picture
// would show up here.
TEST(LevelChoicePreview, EveryCellStateHasItsOwnPicture) {
    const struct {
        int state;
        int group;
    } cases[] = {{CCellBack::Dirty, 0}, {CCellBack::Clean, 1}, {CCellBack::Worn, 2}, {CCellBack::Locked, 3}};
    for (const auto& c : cases) EXPECT_EQ(previewCellGroup(c.state), c.group) << c.state;
}

// Milliseconds are cut off and not rounded: 3599999 ms is still 0:59:59. Minutes and seconds are
// padded to two digits, hours are not, so 125000 ms gives 0:02:05.
TEST(StatisticsPanel, TimeShowsMinutesAndSecondsWithTwoDigits) {
    const struct {
        int ms;
        const char* text;
    } cases[] = {{0, "0:00:00"},
                 {999, "0:00:00"},
                 {125000, "0:02:05"},
                 {(8 * 60 + 3) * 1000, "0:08:03"},
                 {(59 * 60 + 59) * 1000 + 999, "0:59:59"},
                 {(3600 + 5 * 60 + 3) * 1000 + 999, "1:05:03"},
                 {(12 * 3600 + 34 * 60 + 56) * 1000, "12:34:56"}};
    for (const auto& c : cases) EXPECT_EQ(formatTimeOnLevel(c.ms), c.text) << c.ms;
}

// Seven cells in one row filled without a line: the level ends lost.
std::unique_ptr<CField> lostBoard(RecordingHost& host) {
    auto field = makeField(makeLevel(1, 7, uniformMap(1, 7, '0')), &host);
    // Neighbours differ in colour, so the full row holds no line that could explode and free cells
    // again.
    const int colours[] = {0, 1, 0, 1, 0, 1, 0};
    for (int col = 0; col < 7; ++col) field->putBall(0, col, colours[col]);
    finishIntro(*field);
    runUpdates(*field, 3);
    return field;
}

TEST(StatisticsPanel, AFullBoardShowsNotCompletedWithNoBonuses) {
    RecordingHost host;
    auto field = lostBoard(host);
    ASSERT_TRUE(field->levelOver());
    ASSERT_FALSE(field->levelCompleted());
    const std::vector<PanelText> texts = statisticsPanelTexts(*field);
    // Later checks index into the list, so a wrong size has to stop the test here.
    ASSERT_EQ(texts.size(), 7u);
    EXPECT_EQ(texts[0].text, "Level not completed!");
    EXPECT_TRUE(texts[0].centred);
    EXPECT_EQ(texts[1].text, "Score on level : 0");
    EXPECT_EQ(texts[2].text, "Balls exploded : 0");
    // The time depends on how the board was run to its end, so the expected text is built from the
    // board's own figure.
    EXPECT_EQ(texts[3].text, "Time on level : " + formatTimeOnLevel(field->statTimeOnLevel()));
    EXPECT_EQ(texts[4].text, "Time bonus : 0");
    EXPECT_EQ(texts[5].text, "Chain bonus : 0");
    EXPECT_EQ(texts[6].text, "click to continue...");
    EXPECT_FLOAT_EQ(texts[4].x, 271.0f);
    EXPECT_FLOAT_EQ(texts[4].y, 410.0f);
    EXPECT_FLOAT_EQ(texts[0].colour.g, kLostTitleColour.g);
}

// A lost level says what it cost; the loss itself is counted after the panel.
TEST(StatisticsPanel, ALostLevelSaysHowManyLivesAreLeft) {
    // The number is the count before the loss, so 3 becomes 2 left. With 1 the text still says 0
    // left, and the game is over only when the loss comes at 0.
    const struct {
        int livesBeforeLoss;
        const char* text;
    } cases[] = {{3, "A life lost: 2 left"},
                 {1, "A life lost: 0 left"},
                 {0, "No life left: the game is over"}};
    for (const auto& c : cases) EXPECT_EQ(lifeLostText(c.livesBeforeLoss), c.text);

    RecordingHost host;
    auto field = lostBoard(host);
    ASSERT_FALSE(field->levelCompleted());
    // Passing the number of lives adds a line. It takes index 6 and pushes the click line to 7;
    // the call without it gave seven lines.
    const std::vector<PanelText> texts = statisticsPanelTexts(*field, 2);
    ASSERT_EQ(texts.size(), 8u);
    EXPECT_EQ(texts[6].text, "A life lost: 1 left");
    EXPECT_TRUE(texts[6].centred);
    EXPECT_LT(texts[6].y, texts[7].y) << "above the click line";
}

TEST(StatisticsPanel, AWonLevelHasItsOwnTitleColourAndNoLifeLine) {
    RecordingHost host;
    auto field = makeField(makeLevel(1, 5, "11112"), &host);
    field->putBall(0, 4, 1);
    finishIntro(*field);
    // Four balls of colour 0 fill the row up to the ball of colour 1, and the updates that follow
    // bring the level to its won end.
    for (int col = 0; col < 4; ++col) field->putBall(0, col, 0);
    // Stops as soon as the level is over; the cap of 200 updates keeps a level that does not end
    // from hanging the test.
    for (int updates = 0; !field->levelOver() && updates < 200; ++updates) field->update(16.0f);
    ASSERT_TRUE(field->levelCompleted());
    // Lives are passed here too, yet the list stays at seven lines because nothing was lost.
    const std::vector<PanelText> texts = statisticsPanelTexts(*field, 2);
    ASSERT_EQ(texts.size(), 7u);
    EXPECT_EQ(texts[0].text, "Level completed!");
    EXPECT_FLOAT_EQ(texts[0].colour.g, kWonTitleColour.g);
    // The title checks compare green alone, which means something only if the two colours differ
    // in it.
    EXPECT_NE(kWonTitleColour.g, kLostTitleColour.g);
    // Both wordings of the loss contain this word in lower case, so the search would find either
    // of them.
    for (const PanelText& text : texts) EXPECT_EQ(text.text.find("life"), std::string::npos) << text.text;
}

}  // namespace
