// The board's mouse controller without a window: which sounds each press,
// release and right click plays, when a ball is held, and where the held ball
// follows the pointer. Sounds are recorded by the board's host.
#include <gtest/gtest.h>

#include <vector>

#include "field_test_support.h"
#include "game/field_controller.h"
#include "game/rules/board_sounds.h"
#include "game/game_resources.h"

namespace {

// Plain ints, the element type of the lists that the recorded sounds are compared with.
constexpr int kBonk = kSoundBonk;
constexpr int kSelect = kSoundSelect;
constexpr int kUnselect = kSoundUnselect;

// Each test gets a board in play, a controller on it and a host that records sounds and supplies
// the pointer position. No window or art is needed, since the controller is given a null pointer
// in place of its second argument.
class FieldControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        field = makePlayBoard(&host);
        controller = std::make_unique<CFieldController>(*field, nullptr);
        // Drops whatever was recorded while the board was brought into play, so a test sees the
        // sounds of its own clicks.
        host.clear();
    }

    // Client pixels of a cell's centre.
    static int px(const CField& f, int row, int col) { return static_cast<int>(f.cellCentre(row, col).x); }
    static int py(const CField& f, int row, int col) { return static_cast<int>(f.cellCentre(row, col).y); }
    // Calls the button handler directly with the cell's pixels. The host's pointer stays where it
    // was, so a test that needs both must call pointAt as well.
    void press(int row, int col) { controller->onLButtonDown(px(*field, row, col), py(*field, row, col)); }
    void release(int row, int col) { controller->onLButtonUp(px(*field, row, col), py(*field, row, col)); }
    // Moves the host's pointer and nothing else; the controller takes notice at its next update.
    void pointAt(int row, int col) {
        host.pointerX = px(*field, row, col);
        host.pointerY = py(*field, row, col);
    }

    // The board uses the host and the controller uses the board. Members are destroyed in reverse
    // order, so this order lets each outlive its user.
    RecordingHost host;
    std::unique_ptr<CField> field;
    std::unique_ptr<CFieldController> controller;
};

TEST_F(FieldControllerTest, PressOnABallHoldsItAndReleaseOnAFreeCellSendsIt) {
    field->putBall(4, 4, 2);
    press(4, 4);
    EXPECT_TRUE(controller->isHolding());
    EXPECT_TRUE(field->isSelected(4, 4));
    EXPECT_EQ(controller->heldSprite()->group(), 0) << "no art: the copy has no groups to show";
    // Picking a ball up plays the select sound once, and sending it off plays the same sound a
    // second time.
    EXPECT_EQ(host.sounds, std::vector<int>{kSelect});

    release(4, 6);
    EXPECT_FALSE(controller->isHolding());
    // The selection ends when the ball sets off, not when it arrives.
    EXPECT_EQ(field->selectedBall(), nullptr);
    EXPECT_EQ(host.sounds, (std::vector<int>{kSelect, kSelect}));
    ASSERT_NE(field->ballAt(4, 6), nullptr) << "the ball belongs to its target as it sets off";
    EXPECT_EQ(field->ballAt(4, 6)->state(), CBall::Moving);
}

// Supports click and click as well as drag and drop: a release on the ball's own cell is silent
// and leaves it held, so the next press chooses the target.
TEST_F(FieldControllerTest, ReleaseOverThePickedBallKeepsItForTheNextClick) {
    field->putBall(4, 4, 2);
    press(4, 4);
    release(4, 4);
    EXPECT_TRUE(controller->isHolding());
    EXPECT_TRUE(field->isSelected(4, 4));
    EXPECT_EQ(host.sounds, std::vector<int>{kSelect});

    press(4, 1);  // the second click sends it
    EXPECT_FALSE(controller->isHolding());
    EXPECT_EQ(field->ballAt(4, 1)->state(), CBall::Moving);
    EXPECT_EQ(host.sounds, (std::vector<int>{kSelect, kSelect}));
    // The release of that click finds nothing held.
    release(4, 1);
    // The count stays at two because the move was already made by the press.
    EXPECT_EQ(host.sounds.size(), 2u);
}

// Unlike a release on the ball's own cell, a second press on another ball gives up the hold. That
// other ball is not picked up in its place.
TEST_F(FieldControllerTest, AFailedSecondClickPlaysUnselectAndDropsTheBall) {
    field->putBall(4, 4, 2);
    field->putBall(4, 6, 3);
    press(4, 4);
    release(4, 4);
    press(4, 6);  // a cell with a ball
    EXPECT_FALSE(controller->isHolding());
    EXPECT_EQ(field->selectedBall(), nullptr);
    EXPECT_EQ(host.sounds, (std::vector<int>{kSelect, kUnselect}));
}

// Where the button comes up decides the sound of the move attempt, and
// whether the ball stays picked: a walled-in free cell says "no way" and
// leaves the player holding the ball to try elsewhere.
TEST_F(FieldControllerTest, ReleaseSoundsByTarget) {
    // If x is not negative, x and y are used as the release point and row and col are ignored.
    struct Case {
        const char* what;
        int x, y;  // -1: the centre of the cell below
        int row, col;
        int sound;
        bool moves;
        bool stillHeld;
    };
    const std::vector<Case> cases = {
        {"a free reachable cell", -1, -1, 4, 7, kSelect, true, false},
        {"a cell holding a ball", -1, -1, 8, 4, kUnselect, false, false},
        {"outside the board", 790, 20, 0, 0, kUnselect, false, false},
        {"a free cell no path reaches", -1, -1, 0, 0, kBonk, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Builds a fresh board and controller for each case, because balls and the hold would
        // otherwise carry over from the case before.
        SetUp();
        // (0, 0) is walled in by its three neighbours.
        field->putBall(1, 0, 1);
        field->putBall(0, 1, 1);
        // The diagonal neighbour is filled too, so the corner is cut off even for a path that
        // steps diagonally.
        field->putBall(1, 1, 3);
        field->putBall(4, 4, 2);
        press(4, 4);
        // Removes the select sound of the pick-up, so the list holds just what the release played.
        host.clear();
        if (c.x >= 0) {
            controller->onLButtonUp(c.x, c.y);
        } else {
            release(c.row, c.col);
        }
        EXPECT_EQ(host.sounds, std::vector<int>{c.sound});
        EXPECT_EQ(controller->isHolding(), c.stillHeld);
        // The controller's hold and the board's selection have to agree after each outcome.
        EXPECT_EQ(field->isSelected(4, 4), c.stillHeld);
        EXPECT_EQ(field->anyBallMoving(), c.moves);
        if (!c.moves) {
            EXPECT_NE(field->ballAt(4, 4), nullptr) << "nothing moved";
        }
    }
}

TEST_F(FieldControllerTest, AfterNoWayTheNextClickStillSendsTheBall) {
    field->putBall(1, 0, 1);
    field->putBall(0, 1, 1);
    field->putBall(1, 1, 3);
    field->putBall(4, 4, 2);
    press(4, 4);
    release(0, 0);
    // The ball is still held from the failed release, so this press is another move attempt and
    // not a new pick-up.
    press(0, 0);  // clicking the walled-in cell again bonks again
    EXPECT_TRUE(controller->isHolding());
    press(4, 7);
    EXPECT_FALSE(controller->isHolding());
    // In order: the pick-up, the release on the walled-in cell, the press there and the press that
    // sends the ball.
    EXPECT_EQ(host.sounds, (std::vector<int>{kSelect, kBonk, kBonk, kSelect}));
    ASSERT_NE(field->ballAt(4, 7), nullptr);
    EXPECT_EQ(field->ballAt(4, 7)->state(), CBall::Moving);
}

// The copy under the pointer promises a move; it appears only where one exists.
TEST_F(FieldControllerTest, GhostOnlyOverCellsTheBallCanReach) {
    using Target = CFieldController::Target;
    field->putBall(1, 0, 1);
    field->putBall(0, 1, 1);
    field->putBall(1, 1, 3);
    field->putBall(4, 4, 2);
    pointAt(4, 7);
    // The pointed target is worked out here from the host's pointer. A free cell still gives None
    // as long as no ball is held.
    controller->update(16.0f);
    EXPECT_EQ(controller->pointedTarget(), Target::None) << "nothing held";

    press(4, 4);
    // The picked ball's own cell counts as reachable although a ball lies on it, while another
    // ball's cell is taken.
    const struct {
        const char* what;
        int row, col;
        Target target;
    } cases[] = {
        {"a free reachable cell", 4, 7, Target::Reachable},
        {"the picked ball's own cell", 4, 4, Target::Reachable},
        {"a walled-in free cell", 0, 0, Target::NoWay},
        {"a cell holding a ball", 1, 1, Target::Taken},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pointAt(c.row, c.col);
        controller->update(16.0f);
        EXPECT_EQ(controller->pointedTarget(), c.target);
        // A taken cell shows neither the ghost nor the no-way sign, so the two flags are not
        // opposites of each other.
        EXPECT_EQ(controller->ghostShown(), c.target == Target::Reachable);
        EXPECT_EQ(controller->noWayShown(), c.target == Target::NoWay);
    }
    host.pointerX = 790;
    host.pointerY = 20;
    controller->update(16.0f);
    EXPECT_EQ(controller->pointedTarget(), Target::None) << "off the board";
    EXPECT_FALSE(controller->ghostShown());
}

TEST_F(FieldControllerTest, ClicksThatPickNothingUp) {
    // An empty cell of a board in play: bonk.
    press(4, 4);
    EXPECT_EQ(host.sounds, std::vector<int>{kBonk});
    EXPECT_FALSE(controller->isHolding());
    // Outside the board's shape: silence.
    host.clear();
    controller->onLButtonDown(790, 20);
    // Negative coordinates must not be rounded into the first row or column.
    controller->onLButtonDown(-30, -30);
    EXPECT_TRUE(host.sounds.empty());
}

TEST_F(FieldControllerTest, WhileABallRollsAnotherCannotBePickedAndBonks) {
    field->putBall(4, 0, 2);
    field->putBall(2, 2, 3);
    press(4, 0);
    release(4, 8);
    // No update has run since the release, so the ball is still on its way when the other one is
    // pressed.
    ASSERT_TRUE(field->anyBallMoving());
    host.clear();
    press(2, 2);
    EXPECT_FALSE(controller->isHolding());
    EXPECT_EQ(host.sounds, std::vector<int>{kBonk});
}

// Needs a board that is still in its intro, so it builds its own instead of using the fixture,
// whose board is already in play.
TEST(FieldControllerStates, OutsidePlayAClickIsSilent) {
    RecordingHost host;
    auto field = makeField(makeLevel(9, 9, uniformMap(9, 9, '0'), 5, 40), &host);
    ASSERT_EQ(field->state(), CField::Intro);
    CFieldController controller(*field, nullptr);
    host.clear();
    // Goes through all the cells, because a press on an empty cell would bonk if the board were in
    // play.
    for (const CellPos& cell : field->cells()) {
        const Vec4 at = field->cellCentre(cell.row, cell.col);
        controller.onLButtonDown(static_cast<int>(at.x), static_cast<int>(at.y));
    }
    EXPECT_FALSE(controller.isHolding());
    EXPECT_TRUE(host.sounds.empty());
}

TEST_F(FieldControllerTest, RightClickPutsTheBallBackAndAlwaysPlaysUnselect) {
    // With nothing held the right click still plays its sound.
    controller->onRButtonDown(0, 0);
    EXPECT_EQ(host.sounds, std::vector<int>{kUnselect});

    field->putBall(4, 4, 2);
    press(4, 4);
    pointAt(4, 6);
    field->refreshPathPreview();
    // A path has to be shown first, or finding it empty after the right click would prove nothing.
    ASSERT_FALSE(field->lastPath().empty());
    host.clear();
    controller->onRButtonDown(0, 0);
    EXPECT_FALSE(controller->isHolding());
    EXPECT_EQ(field->selectedBall(), nullptr);
    EXPECT_TRUE(field->lastPath().empty()) << "the shown path goes with the ball";
    EXPECT_EQ(host.sounds, std::vector<int>{kUnselect});
}

TEST_F(FieldControllerTest, TheHeldBallSnapsToTheCellUnderThePointer) {
    field->putBall(4, 4, 2);
    press(4, 4);
    // The pointer is 7 pixels right of the centre and 5 above it, so a sprite that simply followed
    // the pointer would miss the centre.
    host.pointerX = px(*field, 3, 2) + 7;
    host.pointerY = py(*field, 3, 2) - 5;
    controller->update(16.0f);
    const Vec4 centre = field->cellCentre(3, 2);
    EXPECT_FLOAT_EQ(controller->heldSprite()->m_position.x, centre.x);
    EXPECT_FLOAT_EQ(controller->heldSprite()->m_position.y, centre.y);
}

}  // namespace

namespace {

// While the keyboard cursor is shown its cell is where the player points,
// wherever the mouse rests; without it the mouse counts again.
TEST_F(FieldControllerTest, TheKeyboardCursorsCellStandsInForThePointer) {
    using Target = CFieldController::Target;
    field->putBall(1, 0, 1);
    field->putBall(0, 1, 1);
    field->putBall(1, 1, 3);
    field->putBall(4, 4, 2);
    press(4, 4);
    // Since the mouse's cell is reachable, the answers NoWay and Taken below can come only from
    // the cursor's cell.
    pointAt(4, 7);  // the mouse rests on a reachable cell throughout
    const struct {
        const char* what;
        CellPos cell;
        Target target;
    } cases[] = {
        {"a free reachable cell", {3, 2}, Target::Reachable},
        {"a walled-in free cell", {0, 0}, Target::NoWay},
        {"a cell holding a ball", {1, 1}, Target::Taken},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        controller->pointAtCell(&c.cell);
        controller->update(16.0f);
        EXPECT_EQ(controller->pointedTarget(), c.target);
        const Vec4 centre = field->cellCentre(c.cell.row, c.cell.col);
        // The held ball moves to the cursor's cell even where it could not be put down.
        EXPECT_FLOAT_EQ(controller->heldSprite()->m_position.x, centre.x);
        EXPECT_FLOAT_EQ(controller->heldSprite()->m_position.y, centre.y);
    }
    // A null cell hands the pointing back to the mouse; the change shows after the next update.
    controller->pointAtCell(nullptr);
    controller->update(16.0f);
    EXPECT_EQ(controller->pointedTarget(), Target::Reachable) << "the mouse's cell again";
    EXPECT_FLOAT_EQ(controller->heldSprite()->m_position.x, field->cellCentre(4, 7).x);
}

}  // namespace
