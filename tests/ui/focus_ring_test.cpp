// The keyboard focus of a window: which widget Tab, Shift+Tab and the arrows
// reach (hidden buttons are passed over, the ends wrap), when Enter and Space
// press the focused widget and when they are left to the window, the keys a
// slider or an edit box keeps, and how the mouse and a newly shown window
// hide or show the mark.
#include <gtest/gtest.h>

#include <string>

#include "app/input_codes.h"
#include "click_sound_fixture.h"
#include "recording_owner.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/edit_box.h"
#include "ui/focus_ring.h"
#include "ui/track_bar.h"

namespace {

using VirtualKey::kDown;
using VirtualKey::kEnd;
using VirtualKey::kEnter;
using VirtualKey::kHome;
using VirtualKey::kLeft;
using VirtualKey::kRight;
using VirtualKey::kSpace;
using VirtualKey::kTab;
using VirtualKey::kUp;

// A window's widgets in Tab order: a button, a hidden button, a check box and
// a slider running 0 to 10 in steps of 4.
class FocusRingTest : public ClickSoundFixture {
protected:
    void SetUp() override {
        ClickSoundFixture::SetUp();
        CFocusRing::setKeyboardInUse(false);
        hidden.m_visible = false;
        slider.m_min = 0.0f;
        slider.m_max = 10.0f;
        slider.m_value = 5.0f;
        slider.m_keyStep = 4.0f;
        ring.setOrder({&button, &hidden, &box, &slider});
    }
    void TearDown() override {
        CFocusRing::setKeyboardInUse(false);
        ClickSoundFixture::TearDown();
    }
    std::string name(const CPlacedWidget* widget) const {
        if (widget == nullptr) return "none";
        if (widget == &button) return "button";
        if (widget == &hidden) return "hidden";
        if (widget == &box) return "box";
        if (widget == &slider) return "slider";
        return "other";
    }

    RecordingOwner owner;
    CButton button{&owner, nullptr};
    CButton hidden{&owner, nullptr};
    CCheckBox box{&owner, nullptr};
    CTrackBar slider{&owner, nullptr};
    CFocusRing ring;
};

TEST_F(FocusRingTest, FocusKeysWalkTheWidgetsInOrderPassingHiddenOnesAndWrapping) {
    const struct {
        int key;
        bool shift;
        const char* focused;
    } steps[] = {
        {kTab, false, "button"},  // the first focus key only shows the mark
        {kTab, false, "box"},     // the hidden button is passed over
        {kDown, false, "slider"},
        {kTab, false, "button"},  // past the end: the first again
        {kTab, true, "slider"},   // Shift+Tab: backwards, wrapping
        {kUp, false, "box"},
        {kLeft, false, "button"},
        {kRight, false, "box"},
        {kRight, false, "slider"},
    };
    EXPECT_FALSE(ring.isShown());
    for (const auto& step : steps) {
        EXPECT_TRUE(ring.onKeyDown(step.key, step.shift)) << "key " << step.key;
        EXPECT_EQ(name(ring.focused()), step.focused) << "after key " << step.key << (step.shift ? " with Shift" : "");
    }
    EXPECT_TRUE(CFocusRing::keyboardInUse());
    EXPECT_TRUE(owner.commands.empty()) << "moving the focus presses nothing";
}

TEST_F(FocusRingTest, EnterAndSpacePressTheFocusedWidgetOnlyWhileTheMarkShows) {
    // Hidden: the window keeps its own meaning of Enter.
    EXPECT_FALSE(ring.onKeyDown(kEnter, false));
    EXPECT_FALSE(ring.onKeyDown(kSpace, false));
    EXPECT_TRUE(owner.commands.empty());

    ring.onKeyDown(kTab, false);
    EXPECT_TRUE(ring.onKeyDown(kEnter, false));
    ASSERT_EQ(owner.commands.size(), 1u);
    EXPECT_EQ(owner.commands[0], &button);
    EXPECT_TRUE(clickPlaying());
    silence();

    // Space on the check box toggles it, as a click does.
    ring.onKeyDown(kTab, false);
    ASSERT_FALSE(box.isChecked());
    EXPECT_TRUE(ring.onKeyDown(kSpace, false));
    EXPECT_TRUE(box.isChecked());
    EXPECT_TRUE(ring.onKeyDown(kEnter, false));
    EXPECT_FALSE(box.isChecked());
    EXPECT_EQ(owner.commands.size(), 3u);

    // Where Space is typed text, it presses nothing.
    ring.setSpaceActivates(false);
    EXPECT_FALSE(ring.onKeyDown(kSpace, false));
    EXPECT_FALSE(box.isChecked());

    // A letter is never the ring's.
    EXPECT_FALSE(ring.onKeyDown(VirtualKey::kLetterA, false));
}

TEST_F(FocusRingTest, AFocusedSliderTakesLeftRightHomeAndEndAndTellsItsOwnerOfEachChange) {
    ring.focus(&slider);
    const struct {
        int key;
        float value;
        bool told;
    } steps[] = {
        {kRight, 9.0f, true}, {kRight, 10.0f, true},   // clamped at the end
        {kRight, 10.0f, false},                          // at the end: nothing to tell
        {kLeft, 6.0f, true},  {kHome, 0.0f, true},     {kLeft, 0.0f, false}, {kEnd, 10.0f, true},
    };
    for (const auto& step : steps) {
        const size_t before = owner.commands.size();
        EXPECT_TRUE(ring.onKeyDown(step.key, false)) << "key " << step.key;
        EXPECT_FLOAT_EQ(slider.m_value, step.value) << "key " << step.key;
        EXPECT_EQ(owner.commands.size() - before, step.told ? 1u : 0u) << "key " << step.key;
        EXPECT_EQ(ring.focused(), &slider) << "the slider keeps the focus at its ends";
    }
    // Up and Down still move the focus on.
    EXPECT_TRUE(ring.onKeyDown(kUp, false));
    EXPECT_EQ(ring.focused(), &box);
}

TEST_F(FocusRingTest, AFocusedEditBoxKeepsItsEditingKeysAndSpace) {
    CEditBox edit(&owner, nullptr, 20.0f, nullptr);
    CButton ok(&owner, nullptr);
    CFocusRing nameRing;
    nameRing.setOrder({&edit, &ok});
    nameRing.focus(&edit);
    for (int key : {kLeft, kRight, kHome, kEnd, VirtualKey::kBackspace, VirtualKey::kDelete, kSpace})
        EXPECT_FALSE(nameRing.onKeyDown(key, false)) << "key " << key << " belongs to the box";
    // Enter means nothing to the box: the dialog's own Enter follows.
    EXPECT_FALSE(nameRing.onKeyDown(kEnter, false));
    EXPECT_EQ(nameRing.focused(), &edit);
    EXPECT_TRUE(nameRing.onKeyDown(kTab, false));
    EXPECT_EQ(nameRing.focused(), &ok);
    EXPECT_TRUE(owner.commands.empty());
}

TEST_F(FocusRingTest, TheMouseHidesTheMarkAndAWindowOpenedByKeyShowsItOnItsDefault) {
    CFocusRing other;
    other.setOrder({&button, &hidden, &box}, 1);  // the default cannot take the focus: the next one does

    other.onWindowShown();
    EXPECT_FALSE(other.isShown()) << "a mouse player sees no mark";

    ring.onKeyDown(kTab, false);
    ring.onKeyDown(kTab, false);
    ASSERT_EQ(ring.focused(), &box);
    other.onWindowShown();
    EXPECT_EQ(other.focused(), &box);

    // Back in the first window after a key, the mark is where it was left.
    ring.onWindowShown();
    EXPECT_EQ(ring.focused(), &box);

    ring.onMouseUsed();
    EXPECT_FALSE(ring.isShown());
    EXPECT_FALSE(ring.onKeyDown(kEnter, false));
    EXPECT_FALSE(CFocusRing::keyboardInUse());
    other.onWindowShown();
    EXPECT_FALSE(other.isShown());
    // The next focus key shows the mark where it was.
    ring.onKeyDown(kDown, false);
    EXPECT_EQ(ring.focused(), &box);
}

TEST_F(FocusRingTest, AFocusedButtonThatHidesHandsTheFocusToTheOneBeforeIt) {
    CButton last(&owner, nullptr);
    CFocusRing pages;
    pages.setOrder({&button, &last});
    pages.focus(&last);
    last.m_visible = false;  // the help's Next on its last page
    EXPECT_EQ(pages.focused(), &button);
    EXPECT_TRUE(pages.onKeyDown(kEnter, false));
    ASSERT_EQ(owner.commands.size(), 1u);
    EXPECT_EQ(owner.commands[0], &button);
    // Nothing that can take the focus: no mark, and keys pass.
    button.m_visible = false;
    EXPECT_EQ(pages.focused(), nullptr);
    EXPECT_FALSE(pages.onKeyDown(kEnter, false));
}

}  // namespace
