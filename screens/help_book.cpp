/*
 * Flattens the two-level page and item tree into one list in which each item carries its page
 * number, so a reader picks a page by comparing numbers. Element names are not checked at either
 * level: position alone makes a node a page or an item.
 */
#include "screens/help_book.h"

#include "files/xml.h"

namespace {

HelpItemDescription readItem(const Xml::CXmlNode& element, int page) {
    HelpItemDescription item;
    item.page = page;
    item.fontSize = element.getFloat("font_size", 0.0f);
    item.width = element.getFloat("width", 0.0f);
    item.height = element.getFloat("height", 0.0f);
    if (const Xml::CXmlNode* pos = element.child("pos")) {
        item.position = Vec4{pos->getFloat("x", 0.0f), pos->getFloat("y", 0.0f), pos->getFloat("z", 0.0f), 1.0f};
    }
    // A colour without "a" is opaque; without the whole element the item keeps its default, opaque
    // black.
    if (const Xml::CXmlNode* colour = element.child("font_color")) {
        item.colour = Color{colour->getFloat("r", 0.0f), colour->getFloat("g", 0.0f), colour->getFloat("b", 0.0f),
                            colour->getFloat("a", 1.0f)};
    }
    if (const Xml::CXmlNode* text = element.child("text")) {
        item.hasText = true;
        item.text = text->text();
    }
    if (const Xml::CXmlNode* image = element.child("image")) {
        item.hasImage = true;
        item.imageName = image->text();
        item.animated = image->getInt("animated", 0) != 0;
        item.frameTime = image->getFloat("frame_time", 30.0f);
        item.group = image->getInt("group", 0);
    }
    return item;
}

}  // namespace

HelpBookDescription readHelpBook(const Xml::CXmlNode& root) {
    HelpBookDescription book;
    for (const auto& page : root.children()) {
        // Counting before reading gives the first page number 1, and a page without items still
        // counts.
        ++book.pageCount;
        for (const auto& element : page->children()) book.items.push_back(readItem(*element, book.pageCount));
    }
    return book;
}
