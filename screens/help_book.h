// The help book "mui/help.xml" as plain data: the root's children are the
// pages, a page's children its items; an item is a block of wrapped text, a
// picture, or both, at a position on the page. Reading it needs no window, so
// the book's rules are checked on their own.
#pragma once

#include <string>
#include <vector>

#include "app/core/vec4.h"

namespace Xml {
class CXmlNode;
}

struct HelpItemDescription {
    int page = 1;  // 1-based
    Vec4 position{0.0f, 0.0f, 0.0f, 1.0f};
    float width = 0.0f;     // wrapping width; picture width
    float height = 0.0f;    // most lines shown; picture height
    float fontSize = 0.0f;  // also the distance between lines
    Color colour{0.0f, 0.0f, 0.0f, 1.0f};
    bool hasText = false;
    std::string text;
    bool hasImage = false;
    std::string imageName;  // an XML sprite description
    bool animated = false;
    float frameTime = 30.0f;  // frames per second
    int group = 0;
};

struct HelpBookDescription {
    int pageCount = 0;
    std::vector<HelpItemDescription> items;  // document order
};

HelpBookDescription readHelpBook(const Xml::CXmlNode& root);

// The page shown: 1-based, never outside 1..page count (a book without
// pages stays on page 1).
class HelpPager {
public:
    explicit HelpPager(int pageCount) : m_pageCount(pageCount) {}
    void next() { if (m_page < m_pageCount) ++m_page; }
    void previous() { if (m_page > 1) --m_page; }
    int page() const { return m_page; }
    int pageCount() const { return m_pageCount; }
    // Page 1 has no way back, the last page (unless it is also the first) no
    // way on: a one-page book still shows its next button, which does nothing.
    bool showsPrevious() const { return m_page != 1; }
    bool showsNext() const { return m_page == 1 || m_page != m_pageCount; }

private:
    int m_pageCount;
    int m_page = 1;
};
