// Reading the help book and paging through it, without a window.
#include <gtest/gtest.h>

#include <cstring>

#include "files/xml.h"
#include "screens/help_book.h"

namespace {

// The node tree lives only for the length of this call, so the description handed back has to
// stand on its own once the root is gone. The text is passed with its length, without the
// terminating zero.
HelpBookDescription read(const char* text) {
    Xml::CXmlNode root;
    root.parseDocument(text, std::strlen(text));
    return readHelpBook(root);
}

}  // namespace

// Items are numbered through the whole book rather than per page: two on page 1, then one on page
// 2. Any child element of a page counts as an item, since <x/> yields one just as <item> does.
TEST(HelpBook, PagesAndItemsInDocumentOrderWithTheirAttributes) {
    const HelpBookDescription book = read(
        "<book>"
        " <p><item font_size=\"22\" width=\"300\" height=\"4\"><pos x=\"10\" y=\"20\" z=\"1\"/>"
        "   <font_color r=\"1\" g=\"0.5\" b=\"0.25\"/><text>Hello world</text>"
        "   <text>ignored second text</text></item>"
        "  <item width=\"64\" height=\"32\"><image animated=\"1\" frame_time=\"12\" group=\"2\" name=\"x\">a.xml</image></item>"
        " </p>"
        " <p><x/></p>"
        "</book>");
    ASSERT_EQ(book.pageCount, 2);
    ASSERT_EQ(book.items.size(), 3u);
    const HelpItemDescription& text = book.items[0];
    EXPECT_EQ(text.page, 1);
    EXPECT_FLOAT_EQ(text.fontSize, 22.0f);
    EXPECT_FLOAT_EQ(text.width, 300.0f);
    EXPECT_FLOAT_EQ(text.height, 4.0f);
    EXPECT_FLOAT_EQ(text.position.x, 10.0f);
    EXPECT_FLOAT_EQ(text.position.y, 20.0f);
    EXPECT_FLOAT_EQ(text.position.z, 1.0f);
    EXPECT_FLOAT_EQ(text.colour.g, 0.5f);
    EXPECT_FLOAT_EQ(text.colour.a, 1.0f) << "opacity defaults to opaque";
    EXPECT_TRUE(text.hasText);
    EXPECT_EQ(text.text, "Hello world") << "the first text element counts";
    EXPECT_FALSE(text.hasImage);

    const HelpItemDescription& picture = book.items[1];
    EXPECT_TRUE(picture.hasImage);
    EXPECT_EQ(picture.imageName, "a.xml");
    EXPECT_TRUE(picture.animated);
    EXPECT_FLOAT_EQ(picture.frameTime, 12.0f);
    EXPECT_EQ(picture.group, 2);

    // An element without attributes or children shows the default of a field that nothing set,
    // here a frame time of 30.
    const HelpItemDescription& bare = book.items[2];
    EXPECT_EQ(bare.page, 2);
    EXPECT_FLOAT_EQ(bare.position.x, 0.0f);
    EXPECT_FLOAT_EQ(bare.colour.r, 0.0f) << "no font_color: opaque black";
    EXPECT_FLOAT_EQ(bare.colour.a, 1.0f);
    EXPECT_FLOAT_EQ(bare.frameTime, 30.0f);
    EXPECT_FALSE(bare.hasText);
}

// "big", "-" and "left" hold no number, so each field ends at 0 instead of failing the whole item.
// The root and the item are named b and i here, and the book is still read.
TEST(HelpBook, UnparsableNumbersTakeTheirDefaults) {
    const HelpBookDescription book = read("<b><p><i font_size=\"big\" width=\"-\"><pos x=\"left\"/></i></p></b>");
    ASSERT_EQ(book.items.size(), 1u);
    EXPECT_FLOAT_EQ(book.items[0].fontSize, 0.0f);
    EXPECT_FLOAT_EQ(book.items[0].width, 0.0f);
    EXPECT_FLOAT_EQ(book.items[0].position.x, 0.0f);
}

TEST(HelpPager, StaysWithinTheBookAndShowsOnlyTheUsefulButtons) {
    struct Step {
        int pages;
        const char* moves;  // n next, p previous
        int page;
        bool previousShown;
        bool nextShown;
    };
    // Traced for "nnp" with 3 pages: 1 to 2 to 3, then back to 2, where both buttons show. With
    // "nnn" the third move finds page 3 to be the last and stays.
    const Step steps[] = {
        {3, "", 1, false, true},   {3, "p", 1, false, true}, {3, "n", 2, true, true},
        {3, "nn", 3, true, false}, {3, "nnn", 3, true, false}, {3, "nnp", 2, true, true},
        // A one-page book still shows a next button, which does nothing.
        {1, "n", 1, false, true},
        // A book without pages keeps page 1.
        {0, "npn", 1, false, true},
    };
    for (const Step& s : steps) {
        // A new pager for each row, so that no row depends on where the one before it ended.
        HelpPager pager(s.pages);
        // The conditional only chooses which call to make; a letter other than n moves back.
        for (const char* m = s.moves; *m != '\0'; ++m) *m == 'n' ? pager.next() : pager.previous();
        EXPECT_EQ(pager.page(), s.page) << s.pages << " pages, moves " << s.moves;
        EXPECT_EQ(pager.showsPrevious(), s.previousShown) << s.pages << " pages, moves " << s.moves;
        EXPECT_EQ(pager.showsNext(), s.nextShown) << s.pages << " pages, moves " << s.moves;
    }
}
