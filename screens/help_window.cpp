/*
 * Shows the help book one page at a time. The constructor reads the book and builds the text boxes
 * and pictures of all pages at once, so turning a page only changes the pager's number. update and
 * drawPage then walk the whole item list and act on the items whose page matches it. Button
 * visibility is derived from the pager, so it has to be refreshed whenever the page changes.
 */
#include "screens/help_window.h"

#include "app/application.h"
#include "app/core/log.h"
#include "files/resource_pack.h"
#include "files/xml.h"
#include "graphics/canvas.h"
#include "graphics/sequence_sprite.h"
#include "ui/cursor.h"
#include "ui/interface_resources.h"
#include "ui/window_file.h"

namespace {

// A missing or malformed book opens as an empty one.
HelpBookDescription loadBook(const char* fileName) {
    Xml::CXmlNode root;
    try {
        Xml::loadXml(mainPack(), fileName, root);
    } catch (const Xml::CXmlException& problem) {
        logMessage("%s: %s", fileName, problem.message().c_str());
        // The empty book has 0 pages; the pager then stays on page 1 and the Next button is shown
        // but does nothing.
        return {};
    }
    return readHelpBook(root);
}

std::unique_ptr<CSprite> loadPicture(const HelpItemDescription& item) {
    std::unique_ptr<CSprite> picture = loadSequenceSprite(&mainPack(), item.imageName);
    picture->m_position = item.position;
    // Despite its name, frameTime is a rate in frames per second, so it is passed on unconverted.
    picture->setFps(item.frameTime);
    picture->setGroup(item.group);
    picture->setBlend(true);
    picture->m_upright = true;
    picture->setFrameSize(item.width, item.height);
    return picture;
}

}  // namespace

CHelpWindow::CHelpWindow(float logicalWidth, float logicalHeight) : CMenuWindow(logicalWidth, logicalHeight) {
    const CPropertyFile layout = loadWindowFile(kWindowFile);
    const HelpBookDescription book = loadBook(kBookFile);
    buildItems(book);
    // The page count is known only once the book is read, so the pager is set here, before the
    // button visibility below is taken from it.
    m_pager = HelpPager(book.pageCount);

    m_close_btn = std::make_unique<CButton>(this, interfaceTexture("m_back_btn"));
    m_next_btn = std::make_unique<CButton>(this, interfaceTexture("m_help_next_btn"));
    m_prev_btn = std::make_unique<CButton>(this, interfaceTexture("m_help_prev_btn"));
    placeWidget(*m_close_btn, layout, "m_close_btn");
    placeWidget(*m_next_btn, layout, "m_next_btn");
    placeWidget(*m_prev_btn, layout, "m_prev_btn");
    m_children = {m_close_btn.get(), m_next_btn.get(), m_prev_btn.get()};
    setBackButton(m_close_btn.get());
    m_prev_btn->m_visible = m_pager.showsPrevious();
    m_next_btn->m_visible = m_pager.showsNext();
    // Next first, so Enter leafs through the book; past the last page the
    // focus falls back to Close.
    m_focus.setOrder({m_prev_btn.get(), m_close_btn.get(), m_next_btn.get()}, 2);

    m_dragons.create(CDragonFlock::Style::Calm);
}

CHelpWindow::~CHelpWindow() = default;

// Keeps document order, which is also the drawing order within a page. Each item copies its
// description, so the book can be dropped afterwards. The height serves as a line limit for text
// and is cut to a whole number: 7.9 gives 7 lines.
void CHelpWindow::buildItems(const HelpBookDescription& book) {
    CInterfaceResources* resources = interfaceResources();
    for (const HelpItemDescription& description : book.items) {
        CHelpItem item;
        item.description = description;
        if (description.hasText && resources != nullptr) {
            item.textBox = std::make_unique<CTextBox>(resources->font(), description.width, description.fontSize,
                                                      static_cast<int>(description.height));
            item.textBox->setText(description.text.c_str(), static_cast<int>(description.text.size()));
        }
        if (description.hasImage) item.picture = loadPicture(description);
        m_items.push_back(std::move(item));
    }
}

void CHelpWindow::onCommand(CWidget* sender) {
    CScreen::onCommand(sender);
    if (sender == m_close_btn.get()) {
        if (CApplication* app = CApplication::get()) app->closeTop(false);
    } else if (sender == m_next_btn.get()) {
        // In a three-page book, a press on page 2 leads to page 3, where showsNext() turns false
        // and the button is hidden below. At the last page next() changes nothing.
        m_pager.next();
    } else if (sender == m_prev_btn.get()) {
        m_pager.previous();
    }
    // The buttons follow the page at once, so a key pressed before the next
    // frame finds the focus on a button that is there.
    m_prev_btn->m_visible = m_pager.showsPrevious();
    m_next_btn->m_visible = m_pager.showsNext();
}

void CHelpWindow::update(float elapsedMs) {
    updateWindow(elapsedMs);
    for (CHelpItem& item : m_items) {
        // Animated pictures on other pages are not advanced, so they go on from the frame they had
        // reached when their page is shown again.
        if (item.description.page == m_pager.page() && item.picture && item.description.animated)
            item.picture->update(elapsedMs);
    }
    advanceMusic();
}

void CHelpWindow::draw() {
    beginDraw("m_help_window_back");
    // Set before CScreen::draw so that the buttons match the page drawn in the same frame.
    m_prev_btn->m_visible = m_pager.showsPrevious();
    m_next_btn->m_visible = m_pager.showsNext();
    CScreen::draw();
    drawPage();
    endDraw();
    drawCursor();
}

void CHelpWindow::drawPage() const {
    for (const CHelpItem& item : m_items) {
        const HelpItemDescription& d = item.description;
        if (d.page != m_pager.page()) continue;
        // Picture and text are tested separately because an item may have both; they share one
        // position, and the text is drawn second.
        if (item.picture) {
            canvas().drawSprite(*item.picture, d.position.x, d.position.y, d.position.z);
        }
        // textBox is null for an item without text, and for every item when the interface
        // resources were absent during construction.
        if (item.textBox) item.textBox->draw(d.position.x, d.position.y, d.colour.r, d.colour.g, d.colour.b, d.colour.a);
    }
}
