// The help book and the hint list parse with the game's XML reader and point
// at pictures that load; the opening hint and its demonstrations fit the screen.
#include <gtest/gtest.h>

#include <algorithm>

#include "data_tree.h"
#include "graphics/font.h"
#include "ui/text_box.h"

namespace {

// Three tests load the help book and the hint list through DataTree and compare the numbers in
// them with pictures, font metrics and the 800 by 600 screen. The first walks the book for
// structure and loadable pictures, the second wraps the same texts to see that they fit, and the
// third places the opening hint and its demonstration frames. Each test reads its documents again,
// so they share no state and can run in any order.
TEST(DataTreeDocuments, HelpBookParsesIntoPagesWhosePicturesLoad) {
    Xml::CXmlNode book;
    ASSERT_NO_THROW(DataTree::xml("mui/help.xml", book));
    // Without a minimum, the page loop below would pass on an empty book.
    ASSERT_GE(book.children().size(), 6u);
    for (const auto& page : book.children()) {
        int texts = 0;
        for (const auto& item : page->children()) {
            if (const Xml::CXmlNode* text = item->child("text")) {
                ++texts;
                EXPECT_FALSE(text->text().empty());
                EXPECT_EQ(text->text().find('\n'), std::string::npos) << "line feeds would glue words together";
                // The fallback of 0 makes a missing attribute fail here just as a too small one
                // does.
                EXPECT_GT(item->getFloat("font_size", 0), 9.0f);
                EXPECT_GT(item->getFloat("height", 0), 0.0f);
                const Xml::CXmlNode* pos = item->child("pos");
                ASSERT_NE(pos, nullptr);
                // The y of an item is the bottom of its first line, so the line's top is y minus
                // the font size. At size 20, y must exceed 19, which keeps the first line from
                // being cut off at the top of the screen.
                EXPECT_GT(pos->getFloat("y", 0), item->getFloat("font_size", 0) - 1);
            }
            if (const Xml::CXmlNode* image = item->child("image")) {
                // The image element names a sequence description, not a picture, so its frames
                // have to be looked up first. Both asserts guard the indexing of the first group.
                const auto groups = DataTree::sequenceFrames(image->text());
                ASSERT_FALSE(groups.empty()) << image->text();
                ASSERT_FALSE(groups[0].empty()) << image->text();
                for (const std::string& frame : groups[0]) EXPECT_FALSE(DataTree::picture(frame).empty()) << frame;
                EXPECT_GT(item->getFloat("width", 0), 0.0f);
                EXPECT_GT(item->getFloat("height", 0), 0.0f);
            }
        }
        EXPECT_GE(texts, 2) << "every page has a title and a text";
    }
}

// Wrapped by the game's own text box with the game font, every help text
// shows whole (no line beyond the item's visible count) and stays on the
// page above the buttons, clear of the item's picture.
TEST(DataTreeDocuments, HelpTextsFitTheirPages) {
    const std::vector<unsigned char> fontBytes = DataTree::bytes("mui/font.tga");
    CFont font;
    ASSERT_TRUE(font.build(fontBytes.data(), fontBytes.size(), nullptr));
    const CPropertyFile layout = DataTree::properties("mui/help_wnd.txt");
    const float buttonsTop = layout.getFloat("m_close_btn.y", 0);
    Xml::CXmlNode book;
    ASSERT_NO_THROW(DataTree::xml("mui/help.xml", book));
    for (const auto& page : book.children()) {
        // A page without a picture keeps the full screen width as its limit.
        float pictureLeft = 800;
        for (const auto& item : page->children())
            if (item->child("image")) {
                const Xml::CXmlNode* pos = item->child("pos");
                // An image's x is its horizontal centre: at x 600 with width 256, the picture
                // starts at 472. With several pictures the leftmost edge counts.
                pictureLeft = std::min(pictureLeft, pos->getFloat("x", 0) - item->getFloat("width", 0) / 2);
            }
        for (const auto& item : page->children()) {
            const Xml::CXmlNode* text = item->child("text");
            if (!text) continue;
            const float size = item->getFloat("font_size", 0), width = item->getFloat("width", 0);
            // For a text item, height is a number of lines, not pixels.
            const int visible = static_cast<int>(item->getFloat("height", 0));
            CTextBox box(&font, width, size, visible);
            box.setText(text->text().c_str(), static_cast<int>(text->text().size()));
            const Xml::CXmlNode* pos = item->child("pos");
            const float x = pos->getFloat("x", 0), y = pos->getFloat("y", 0);
            EXPECT_LE(static_cast<int>(box.lines().size()), visible) << text->text().substr(0, 40);
            // The last line lies one font size lower for each line before it: y 120, size 20 and
            // five lines put it at 200.
            EXPECT_LT(y + (box.lines().size() - 1) * size, buttonsTop) << text->text().substr(0, 40);
            for (const std::string& line : box.lines()) {
                if (line.size() > 1) {  // a line of one word may be wider; ours never is
                    const float right = x + font.textWidth(line.c_str(), size);
                    EXPECT_LT(right, 780.0f) << line;
                    if (y > 90) {  // body text, beside the picture; titles run above it
                        // A line may run past the picture's left edge by less than the width of
                        // one space.
                        EXPECT_LT(right - font.spaceWidth(size), pictureLeft) << line;
                    }
                }
            }
        }
    }
}

TEST(DataTreeDocuments, OpeningHintAndItsDemonstrationsFitTheScreen) {
    Xml::CXmlNode hints;
    ASSERT_NO_THROW(DataTree::xml("dat/hints/hints.xml", hints));
    ASSERT_GE(hints.children().size(), 1u);
    // The hint's position is its top left corner, as the sums with width and height below show.
    const float x = hints.children()[0]->getFloat("posx", 0), y = hints.children()[0]->getFloat("posy", 0);
    const CImage hint = DataTree::picture("dat/hints/hint00.tga");
    ASSERT_FALSE(hint.empty());
    EXPECT_GE(x, 0.0f);
    EXPECT_GE(y, 0.0f);
    EXPECT_LE(x + hint.m_width, 800.0f);
    EXPECT_LE(y + hint.m_height, 600.0f);
    // The game draws the demonstrations centred at (275, 300) and (525, 300).
    for (const char* xml : {"dat/hints/gameplay.xml", "dat/hints/gameplay2.xml"}) {
        // The first frame stands for the whole sequence; DemonstrationSequencesLoadFrameByFrame
        // checks that the others share its size.
        const CImage frame = DataTree::picture(DataTree::sequenceFrames(xml)[0][0]);
        for (float cx : {275.0f, 525.0f}) {
            // A frame 128 wide centred at 275 spans 211 to 339, so the hint may start no further
            // right than 211.
            EXPECT_GE(cx - frame.m_width / 2.0f, x) << xml;
            EXPECT_LE(cx + frame.m_width / 2.0f, x + hint.m_width) << xml;
            EXPECT_GE(300 - frame.m_height / 2.0f, y) << xml;
            EXPECT_LE(300 + frame.m_height / 2.0f, y + hint.m_height) << xml;
        }
    }
}

}  // namespace
