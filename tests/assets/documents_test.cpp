// The help book and the hint list parse with the game's XML reader and point
// at pictures that load; the opening hint and its demonstrations fit the screen.
#include <gtest/gtest.h>

#include "data_tree.h"

namespace {

TEST(DataTreeDocuments, HelpBookParsesIntoPagesWhosePicturesLoad) {
    Xml::CXmlNode book;
    ASSERT_NO_THROW(DataTree::xml("mui/help.xml", book));
    ASSERT_GE(book.children().size(), 6u);
    for (const auto& page : book.children()) {
        int texts = 0;
        for (const auto& item : page->children()) {
            if (const Xml::CXmlNode* text = item->child("text")) {
                ++texts;
                EXPECT_FALSE(text->text().empty());
                EXPECT_EQ(text->text().find('\n'), std::string::npos) << "line feeds would glue words together";
                EXPECT_GT(item->getFloat("font_size", 0), 9.0f);
                EXPECT_GT(item->getFloat("height", 0), 0.0f);
                const Xml::CXmlNode* pos = item->child("pos");
                ASSERT_NE(pos, nullptr);
                EXPECT_GT(pos->getFloat("y", 0), item->getFloat("font_size", 0) - 1);
            }
            if (const Xml::CXmlNode* image = item->child("image")) {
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

TEST(DataTreeDocuments, OpeningHintAndItsDemonstrationsFitTheScreen) {
    Xml::CXmlNode hints;
    ASSERT_NO_THROW(DataTree::xml("dat/hints/hints.xml", hints));
    ASSERT_GE(hints.children().size(), 1u);
    const float x = hints.children()[0]->getFloat("posx", 0), y = hints.children()[0]->getFloat("posy", 0);
    const CImage hint = DataTree::picture("dat/hints/hint00.tga");
    ASSERT_FALSE(hint.empty());
    EXPECT_GE(x, 0.0f);
    EXPECT_GE(y, 0.0f);
    EXPECT_LE(x + hint.m_width, 800.0f);
    EXPECT_LE(y + hint.m_height, 600.0f);
    // The game draws the demonstrations centred at (275, 300) and (525, 300).
    for (const char* xml : {"dat/hints/gameplay.xml", "dat/hints/gameplay2.xml"}) {
        const CImage frame = DataTree::picture(DataTree::sequenceFrames(xml)[0][0]);
        for (float cx : {275.0f, 525.0f}) {
            EXPECT_GE(cx - frame.m_width / 2.0f, x) << xml;
            EXPECT_LE(cx + frame.m_width / 2.0f, x + hint.m_width) << xml;
            EXPECT_GE(300 - frame.m_height / 2.0f, y) << xml;
            EXPECT_LE(300 + frame.m_height / 2.0f, y + hint.m_height) << xml;
        }
    }
}

}  // namespace
