// Word wrapping of the text box, measured with a test font in which every
// letter is 8 units wide plus a 0.8 gap at size 32 and a space is 8 units.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "font_picture.h"
#include "graphics/font.h"
#include "ui/text_box.h"

namespace {

using Lines = std::vector<std::string>;

class TextBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        const Bytes picture = standardFontPicture();
        ASSERT_TRUE(font.build(picture.data(), picture.size(), nullptr));
    }
    Lines wrap(const char* text, float width = 100.0f) {
        CTextBox box(&font, width, 32.0f, 10);
        box.setText(text, static_cast<int>(std::strlen(text)));
        return box.lines();
    }
    CFont font;
};

TEST_F(TextBoxTest, WrapsBetweenWords) {
    const std::string w13(13, 'w');   // 114.4 units: wider than the box
    const struct {
        std::string text;
        Lines lines;
    } cases[] = {
        // "aaa bbb ccc " is 103.2 wide: a word is added while the line before it
        // plus the word stay under the width, trailing space not counted.
        {"aaa bbb ccc ddd", {"aaa bbb ccc ", "ddd "}},
        {"a " + w13 + " b", {"a ", w13 + " ", "b "}},
        {w13 + " b", {w13 + " ", "b "}},
        {"aa\rbb", {"aa ", "bb "}},
        {"aa\r\nbb", {"aa ", "bb "}},
        {"aa\r\r", {"aa ", " ", " "}},
        {"single", {"single "}},
        {"", {" "}},
    };
    for (const auto& c : cases) EXPECT_EQ(wrap(c.text.c_str()), c.lines) << c.text;
}

TEST_F(TextBoxTest, OnlyTheGivenLengthIsReadAndLinesAreAppended) {
    CTextBox box(&font, 100.0f, 32.0f, 10);
    box.setText("aa bb", 2);
    box.setText("cc", 2);
    EXPECT_EQ(box.lines(), Lines({"aa ", "cc "}));
    box.setText(nullptr, 5);
    EXPECT_EQ(box.lines(), Lines({"aa ", "cc ", " "}));
}

}  // namespace
