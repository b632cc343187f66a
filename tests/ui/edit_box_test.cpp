// The edit box's keys and limits: what typing, the editing keys and pasted
// text do to the text and the caret. The modifier keys and the clipboard
// itself are exercised in the window test, where they are real.
#include <gtest/gtest.h>

#include "app/input_codes.h"
#include "recording_owner.h"
#include "ui/edit_box.h"

namespace {

// Calls the handlers of a single CEditBox directly, with no application or dialog in between. The
// box starts focused because it ignores typing and keys otherwise.
class EditBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        box.m_x = 50.0f;
        box.m_y = 60.0f;
        box.setFocus(true);
    }
    void type(const std::string& text) {
        // Plain char may be signed; the cast keeps a byte above 127 from arriving as a negative
        // code.
        for (char c : text) box.onChar(static_cast<unsigned char>(c), 1);
    }
    void press(int key) { box.onKeyDown(key); }

    // Declared before box, which receives its address, and so destroyed after it.
    RecordingOwner owner;
    CEditBox box{&owner, nullptr, 20.0f, nullptr};
};

TEST_F(EditBoxTest, DefaultsAndFocusByPresses) {
    // A separate box, because SetUp has already moved and focused the fixture's own.
    CEditBox fresh(&owner, nullptr, 20.0f, nullptr);
    EXPECT_EQ(fresh.maxLength(), 10);
    EXPECT_FLOAT_EQ(fresh.m_width, 130.0f);
    EXPECT_FLOAT_EQ(fresh.m_height, 60.0f);
    EXPECT_EQ(fresh.m_state, CEditBox::kIdle);
    EXPECT_FALSE(fresh.m_caretShown);

    EXPECT_FALSE(box.onLButtonDown(10, 10, 0));
    EXPECT_FALSE(box.isFocused()) << "a press outside takes the focus away";
    // 50 + 130 = 180 and 60 + 60 = 120: the far edges belong to the box.
    EXPECT_TRUE(box.onLButtonDown(180, 120, 0)) << "bottom-right corner";
    EXPECT_TRUE(box.isFocused());
    EXPECT_TRUE(box.onMouseMove(100, 100, 0));
    EXPECT_FALSE(box.onMouseMove(10, 10, 0));
    EXPECT_TRUE(owner.commands.empty()) << "the edit box never notifies its owner";
}

TEST_F(EditBoxTest, OnlyPrintableCharactersWhileFocusedAndVisible) {
    // Space (32) and '~' (126) are the two ends of the accepted range; 31 and 127 below lie just
    // outside it.
    type("Ab 1~");
    box.onChar(31, 1);
    box.onChar(127, 1);
    box.onChar(200, 1);
    box.onChar('\t', 1);
    EXPECT_EQ(box.text(), "Ab 1~");
    box.setFocus(false);
    type("x");
    // Focus is given back before hiding, so only the invisibility can be what stops the 'y'.
    box.setFocus(true);
    box.m_visible = false;
    type("y");
    EXPECT_EQ(box.text(), "Ab 1~");
    EXPECT_EQ(box.caret(), 5);
}

TEST_F(EditBoxTest, AnEleventhCharacterIsCutBackAndTheCaretStaysAtTen) {
    type("0123456789");
    EXPECT_EQ(box.caret(), 10);
    type("X");
    EXPECT_EQ(box.text(), "0123456789");
    EXPECT_EQ(box.caret(), 10);

    // Typing in the middle of a full text pushes the last character out.
    press(VirtualKey::kHome);
    // The caret is now at 1, so the X makes "0X123456789", and the cut to ten drops the 9.
    press(VirtualKey::kRight);
    type("X");
    EXPECT_EQ(box.text(), "0X12345678");
    EXPECT_EQ(box.caret(), 2);
}

TEST_F(EditBoxTest, EditingKeysMoveAndDelete) {
    type("hello");
    // Each step continues from the state the one before left. With the caret at 3 in "hello",
    // Backspace removes the 'l' at index 2, then Delete removes the other 'l', now at index 2,
    // without moving the caret. Left at 0, Right at the end and Up change nothing.
    const struct {
        int key;
        const char* text;
        int caret;
    } steps[] = {
        {VirtualKey::kLeft, "hello", 4},      {VirtualKey::kLeft, "hello", 3},
        {VirtualKey::kBackspace, "helo", 2},  {VirtualKey::kDelete, "heo", 2},
        {VirtualKey::kHome, "heo", 0},        {VirtualKey::kLeft, "heo", 0},
        {VirtualKey::kDelete, "eo", 0},       {VirtualKey::kEnd, "eo", 2},
        {VirtualKey::kRight, "eo", 2},        {VirtualKey::kUp, "eo", 2},
    };
    for (const auto& s : steps) {
        press(s.key);
        EXPECT_EQ(box.text(), s.text) << "key " << s.key;
        EXPECT_EQ(box.caret(), s.caret) << "key " << s.key;
    }
}

TEST_F(EditBoxTest, KeysThatChangeNothingLeaveTheBlinkPhaseAlone) {
    type("ab");
    // Hidden by hand, so that a key which shows the caret gives itself away.
    box.m_caretShown = false;
    press(VirtualKey::kDelete);   // caret at the end
    EXPECT_FALSE(box.m_caretShown);
    press(VirtualKey::kHome);
    EXPECT_TRUE(box.m_caretShown) << "Home shows the caret";
    box.m_caretShown = false;
    press(VirtualKey::kBackspace);   // caret at 0
    EXPECT_FALSE(box.m_caretShown);
    EXPECT_EQ(box.text(), "ab");
    press(VirtualKey::kRight);
    EXPECT_TRUE(box.m_caretShown);
}

TEST_F(EditBoxTest, KeysDoNothingWithoutFocus) {
    type("abc");
    box.setFocus(false);
    // With focus these would change the text: Backspace takes the 'c', and Delete, with the caret
    // at 0 by then, takes the 'a'.
    for (int key : {VirtualKey::kBackspace, VirtualKey::kHome, VirtualKey::kLeft, VirtualKey::kDelete})
        press(key);
    EXPECT_EQ(box.text(), "abc");
    EXPECT_EQ(box.caret(), 3);
}

TEST_F(EditBoxTest, PastedTextHasUnprintableBytesTurnedIntoSpacesAndIsCut) {
    type("<>");
    press(VirtualKey::kLeft);
    // Goes in at caret 1. The tab and the byte 0xE9 each become one space, so four characters are
    // added and the caret lands on 5.
    box.insertPasted("a\tb\xE9");
    EXPECT_EQ(box.text(), "<a b >");
    EXPECT_EQ(box.caret(), 5);
    // 6 + 10 characters are cut to 10, which drops the second half of the paste and the '>'; the
    // caret would be at 15 and is held at 10.
    box.insertPasted("0123456789");
    EXPECT_EQ(box.text(), "<a b 01234");
    EXPECT_EQ(box.caret(), 10);
}

TEST_F(EditBoxTest, CaretNeverPassesTheTextWhenTheBufferIsFull) {
    box.setMaxLength(5000);
    EXPECT_EQ(box.maxLength(), CEditBox::kCapacity);
    box.insertPasted(std::string(1000, 'a'));
    press(VirtualKey::kHome);
    // The new text fits whole at the front, so the caret ends at 100 and the tail of the 'a' run
    // is what gets cut.
    box.insertPasted(std::string(100, 'b'));
    EXPECT_EQ(box.text().size(), static_cast<size_t>(CEditBox::kCapacity));
    EXPECT_EQ(box.caret(), 100);
    press(VirtualKey::kEnd);
    // At the end of a full buffer the whole paste is cut off again, so the caret must not advance
    // by 3.
    box.insertPasted("ccc");
    EXPECT_EQ(box.caret(), CEditBox::kCapacity) << "the caret stays on the text";
    // Removes exactly one character, which it could not do from a caret beyond the text.
    press(VirtualKey::kBackspace);
    EXPECT_EQ(box.text().size(), static_cast<size_t>(CEditBox::kCapacity - 1));
}

TEST_F(EditBoxTest, CaretBlinksEveryPeriod) {
    // The caret toggles once more than 500 ms have gathered: 300 + 200 is not enough, 1 more shows
    // it. Another 499 leaves it shown, and the last 2 hide it.
    const struct {
        float ms;
        bool shown;
    } frames[] = {{300, false}, {200, false}, {1, true}, {499, true}, {2, false}};
    for (const auto& f : frames) {
        box.update(f.ms);
        EXPECT_EQ(box.m_caretShown, f.shown) << "after " << f.ms;
    }
}

}  // namespace
