// CHelpWindow: the help book, one page at a time, with next, previous and
// close buttons. Every page's texts and pictures are built when the window
// opens; only the shown page's animated pictures move.
#pragma once

#include <memory>
#include <vector>

#include "screens/help_book.h"
#include "screens/menu_window.h"
#include "ui/button.h"
#include "ui/text_box.h"

class CSprite;

struct CHelpItem {
    HelpItemDescription description;
    std::unique_ptr<CTextBox> textBox;  // when the item has text
    std::unique_ptr<CSprite> picture;   // when the item has a picture
};

class CHelpWindow : public CMenuWindow {
public:
    static constexpr const char* kWindowFile = "mui/help_wnd.txt";
    static constexpr const char* kBookFile = "mui/help.xml";

    CHelpWindow(float logicalWidth, float logicalHeight);
    ~CHelpWindow() override;

    void onCommand(CWidget* sender) override;
    void update(float elapsedMs) override;
    void draw() override;

    int pageCount() const { return m_pager.pageCount(); }
    int currentPage() const { return m_pager.page(); }
    const std::vector<CHelpItem>& items() const { return m_items; }

    std::unique_ptr<CButton> m_close_btn;
    std::unique_ptr<CButton> m_next_btn;
    std::unique_ptr<CButton> m_prev_btn;

private:
    void buildItems(const HelpBookDescription& book);
    void drawPage() const;

    HelpPager m_pager{0};
    std::vector<CHelpItem> m_items;
};
