// Buttons, check boxes and the slider as the player meets them: hit tests on
// truncated edges, the state bands shown while the mouse moves and presses,
// when the owner hears about it and when the click sounds.
#include <gtest/gtest.h>

#include <utility>

#include "click_sound_fixture.h"
#include "recording_owner.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/track_bar.h"

namespace {

using WidgetTest = ClickSoundFixture;

// The fractions are chosen so that adding and truncating matter: 10.7 + 100 gives a right edge of
// 110.7, which hits treat as 110. The button keeps reporting to the owner passed in, so that owner
// has to outlive the returned button.
CButton makeButton(RecordingOwner& owner) {
    CButton button(&owner, nullptr);
    button.m_x = 10.7f;
    button.m_y = 20.2f;
    button.m_width = 100.0f;
    button.m_height = 30.5f;
    return button;
}

TEST(HitTest, EdgesAreTruncatedAndBothEndsBelongToTheWidget) {
    // Left 10.7 -> 10, right 110.7 -> 110, top 20.2 -> 20, bottom 50.7 -> 50.
    const struct {
        int x, y;
        bool inside;
    } cases[] = {
        {10, 20, true},  {110, 50, true},  {9, 30, false},  {111, 30, false},
        {50, 19, false}, {50, 51, false},  {60, 35, true},
    };
    RecordingOwner owner;
    const CButton button = makeButton(owner);
    for (const auto& c : cases)
        EXPECT_EQ(button.contains(c.x, c.y), c.inside) << c.x << "," << c.y;
}

// The order matters, because each step starts from the state the last one left: hover, press, drag
// away, release outside, then a full press and release inside.
TEST_F(WidgetTest, ButtonActsOnThePressOnceAndShowsTheBandTheMouseAsksFor) {
    RecordingOwner owner;
    CButton button = makeButton(owner);

    EXPECT_TRUE(button.onMouseMove(50, 30, 0));
    EXPECT_EQ(button.m_state, CButton::kHover);
    EXPECT_FALSE(clickPlaying());

    EXPECT_TRUE(button.onLButtonDown(110, 50, 0)) << "the bottom-right corner is inside";
    EXPECT_EQ(button.m_state, CButton::kPressed);
    ASSERT_EQ(owner.commands.size(), 1u);
    EXPECT_EQ(owner.commands[0], &button);
    EXPECT_TRUE(clickPlaying());
    // The sound is stopped here so that the later check for silence can only fail on a new click,
    // not on the rest of this one.
    silence();

    // Moving while held shows hover or normal; releasing elsewhere fires nothing.
    EXPECT_FALSE(button.onMouseMove(300, 300, 0));
    EXPECT_EQ(button.m_state, CButton::kNormal);
    EXPECT_FALSE(button.onLButtonUp(300, 300, 0));
    EXPECT_EQ(owner.commands.size(), 1u);
    EXPECT_FALSE(clickPlaying());

    EXPECT_FALSE(button.onLButtonDown(300, 300, 0)) << "a press outside is not taken";
    EXPECT_EQ(owner.commands.size(), 1u);

    // No move comes before this press, and the button is in its normal state after the excursion
    // to 300,300. It is taken all the same, as a button tests the press position itself, unlike
    // the check box below.
    EXPECT_TRUE(button.onLButtonDown(20, 25, 0));
    EXPECT_TRUE(button.onLButtonUp(20, 25, 0));
    EXPECT_EQ(button.m_state, CButton::kHover) << "release of a pressed button";
    // The count was 1 before this press and is 2 after the release, so a press and release
    // together add exactly one command.
    EXPECT_EQ(owner.commands.size(), 2u);

    button.reset();
    EXPECT_EQ(button.m_state, CButton::kNormal);
}

TEST_F(WidgetTest, HiddenButtonKeepsItsStateAndTakesNoPart) {
    RecordingOwner owner;
    CButton button = makeButton(owner);
    // Hovering first gives the button a state other than normal. Had the move to 500,500 below
    // been handled, it would have set the state back to normal, so a surviving hover proves that
    // hidden widgets skip the update.
    button.onMouseMove(50, 30, 0);
    button.m_visible = false;
    EXPECT_FALSE(button.onMouseMove(500, 500, 0));
    EXPECT_FALSE(button.onLButtonDown(50, 30, 0));
    EXPECT_EQ(button.m_state, CButton::kHover);
    EXPECT_TRUE(owner.commands.empty());
    EXPECT_FALSE(clickPlaying());
}

// A press is judged by the hover state that the last move left, not by its own coordinates. The
// same point, 210,50, is therefore refused before a move, accepted after one, and refused again
// once the cursor has left.
TEST_F(WidgetTest, CheckBoxTogglesOnlyAfterAMoveFoundItUnderTheCursor) {
    RecordingOwner owner;
    CCheckBox box(&owner, nullptr);
    EXPECT_FLOAT_EQ(box.m_x, 200.0f);
    EXPECT_FLOAT_EQ(box.m_y, 40.0f);
    // With the constructor's position of 200,40 this size covers 200 to 220 by 40 to 60, so 210,50
    // is the centre.
    box.m_width = 20.0f;
    box.m_height = 20.0f;

    EXPECT_FALSE(box.onLButtonDown(210, 50, 0)) << "no move over it yet";
    EXPECT_EQ(box.m_state, CCheckBox::kUnchecked);
    EXPECT_FALSE(clickPlaying());

    EXPECT_TRUE(box.onMouseMove(210, 50, 0));
    EXPECT_EQ(box.m_state, CCheckBox::kUncheckedHover);
    EXPECT_TRUE(box.onLButtonDown(210, 50, 0));
    EXPECT_EQ(box.m_state, CCheckBox::kCheckedHover);
    EXPECT_TRUE(box.isChecked());
    EXPECT_EQ(owner.commands.size(), 1u);
    EXPECT_TRUE(clickPlaying());
    silence();

    // No second move is needed: the first toggle left the box in a hover state, so the next press
    // toggles it back.
    EXPECT_TRUE(box.onLButtonDown(210, 50, 0));
    EXPECT_EQ(box.m_state, CCheckBox::kUncheckedHover);
    EXPECT_FALSE(box.isChecked());
    EXPECT_EQ(owner.commands.size(), 2u);
    EXPECT_TRUE(clickPlaying());
    silence();

    // The state is set directly because the second toggle left the box unchecked, and the move
    // away has to be seen keeping a check.
    box.m_state = CCheckBox::kCheckedHover;
    EXPECT_FALSE(box.onMouseMove(0, 0, 0));
    EXPECT_EQ(box.m_state, CCheckBox::kChecked) << "leaving keeps the check";
    EXPECT_FALSE(box.onLButtonDown(210, 50, 0));
    EXPECT_EQ(owner.commands.size(), 2u);
}

// The numbers make one unit of value two pixels wide (128 / 64). The knob's left edge travels from
// 100 to 228, and with its width of 16 the track takes presses up to 244.
class TrackBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        bar.m_x = 100.0f;
        bar.m_y = 200.0f;
        bar.m_min = 0.0f;
        bar.m_max = 64.0f;
        bar.m_length = 128.0f;
        bar.m_knobWidth = 16.0f;
        bar.m_knobHeight = 20.0f;
        bar.m_value = 32.0f;   // knob's left edge at 100 + 32 * 2 = 164
    }
    // Declared before the bar because the bar is built with its address; members are destroyed in
    // reverse, so the owner also outlives the bar.
    RecordingOwner owner;
    CTrackBar bar{&owner, nullptr};
};

TEST_F(TrackBarTest, APressOnTheKnobOrTheTrackStartsADragAndOneBesideItDoesNot) {
    EXPECT_FLOAT_EQ(bar.knobX(), 164.0f);
    // Off the track: left of it, right of it, above and below.
    for (const auto& at : {std::pair{99, 210}, {245, 210}, {170, 199}, {170, 221}}) {
        // Each point misses by one pixel: the track starts at 100 and ends at 244, and the knob's
        // height spans 200 to 220.
        EXPECT_FALSE(bar.onLButtonDown(at.first, at.second, 0)) << at.first << "," << at.second;
        EXPECT_FALSE(bar.m_dragging);
    }
    EXPECT_FALSE(bar.onMouseMove(120, 210, 0)) << "no drag, no change";
    EXPECT_FLOAT_EQ(bar.m_value, 32.0f);
    // The knob covers 164 to 180 by 200 to 220, so this is its last pixel in both directions.
    EXPECT_TRUE(bar.onLButtonDown(180, 220, 0)) << "right and bottom edges of the knob";
    EXPECT_FLOAT_EQ(bar.m_value, 32.0f) << "a press on the knob does not move it";
    EXPECT_TRUE(bar.m_dragging);
    // Hiding the bar makes the press fail while a drag is still on, which shows that the drag flag
    // is cleared even by a press that is refused.
    bar.m_visible = false;
    EXPECT_FALSE(bar.onLButtonDown(170, 210, 0));
    EXPECT_FALSE(bar.m_dragging) << "a press always ends a previous drag";
}

// The value is (x - 8 - 100) / 2 held between 0 and 64, where 8 is half the knob. For example 148
// gives 40 / 2 = 20, and 236 gives 128 / 2 = 64, the last position before clamping starts.
TEST_F(TrackBarTest, TheKnobCentreFollowsTheCursorClampedAndTheOwnerLearnsAtRelease) {
    ASSERT_TRUE(bar.onLButtonDown(170, 210, 0));
    const struct {
        int x;
        float value;
    } moves[] = {{148, 20.0f}, {1000, 64.0f}, {-50, 0.0f}, {108, 0.0f}, {236, 64.0f}, {172, 32.0f}};
    for (const auto& m : moves) {
        EXPECT_TRUE(bar.onMouseMove(m.x, 900, 0)) << "moves far off the knob keep dragging";
        EXPECT_FLOAT_EQ(bar.m_value, m.value) << m.x;
    }
    EXPECT_TRUE(owner.commands.empty());
    // The release returns false although it ends the drag and tells the owner, so the return value
    // says nothing about whether a command was sent.
    EXPECT_FALSE(bar.onLButtonUp(0, 0, 0));
    ASSERT_EQ(owner.commands.size(), 1u);
    EXPECT_EQ(owner.commands[0], &bar);
    EXPECT_FALSE(bar.m_dragging);
    bar.onLButtonUp(0, 0, 0);
    EXPECT_EQ(owner.commands.size(), 1u) << "told once per drag";
}

// The bar is not reset between presses, so the order of the table counts: each x must lie off the
// knob as the previous row left it, since a press on the knob keeps the value. After 148 the knob
// covers 140 to 156, so 100 is beside it. That press works out as (100 - 108) / 2 = -4 and is
// clamped to 0.
TEST_F(TrackBarTest, APressOnTheTrackPutsTheKnobCentreThereAndTheReleaseTellsTheOwner) {
    const struct {
        int x;
        float value;
    } presses[] = {{148, 20.0f}, {100, 0.0f}, {243, 64.0f}, {116, 4.0f}, {220, 56.0f}};  // each beside the knob
    for (const auto& p : presses) {
        owner.commands.clear();
        EXPECT_TRUE(bar.onLButtonDown(p.x, 210, 0)) << p.x;
        EXPECT_FLOAT_EQ(bar.m_value, p.value) << p.x;
        EXPECT_TRUE(bar.m_dragging);
        bar.onLButtonUp(p.x, 210, 0);
        EXPECT_EQ(owner.commands.size(), 1u) << p.x;
    }
}

}  // namespace
