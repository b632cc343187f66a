#include "screens/score_table_window.h"

#include <GL/gl.h>

#include <cstdio>
#include <string>

#include "app/application.h"
#include "screens/score_table.h"
#include "ui/cursor.h"
#include "ui/interface_resources.h"
#include "ui/window_file.h"

CScoreTableWindow::CScoreTableWindow(float logicalWidth, float logicalHeight, const CScoreTable& table)
    : CMenuWindow(logicalWidth, logicalHeight), m_table(table) {
    for (Vec4& row : m_rows) row = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
    const CPropertyFile layout = loadWindowFile(kWindowFile);
    m_close_btn = std::make_unique<CButton>(this, interfaceTexture("m_back_btn"));
    placeWidget(*m_close_btn, layout, "m_close_btn");
    m_children.push_back(m_close_btn.get());
    setBackButton(m_close_btn.get());
    m_score_space = layout.getFloat("m_score_space", 400.0f);
    m_num_space = layout.getFloat("m_num_space", 30.0f);
    m_font_size = layout.getFloat("m_font_size", 10.0f);
    for (int i = 1; i <= CScoreTable::kRecords; ++i) {
        char key[32];
        std::snprintf(key, sizeof key, "string_pos_%02d", i);
        const std::string name = key;
        m_rows[static_cast<size_t>(i - 1)] =
            Vec4{layout.getFloat(name + ".x", 0.0f), layout.getFloat(name + ".y", 0.0f), 0.0f, 1.0f};
    }
    m_dragons.create(CDragonFlock::Style::Lively);
}

void CScoreTableWindow::onCommand(CWidget* sender) {
    CScreen::onCommand(sender);
    if (sender == m_close_btn.get() && CApplication::get() != nullptr) CApplication::get()->closeTop(false);
}

void CScoreTableWindow::update(float elapsedMs) { updateWindow(elapsedMs); }

void CScoreTableWindow::draw() {
    beginDraw("m_top_window_back");
    drawRows();
    CScreen::draw();
    endDraw();
    advanceMusic();
    drawCursor();
}

void CScoreTableWindow::drawRows() const {
    CInterfaceResources* resources = interfaceResources();
    if (resources == nullptr) return;
    const CFont& font = *resources->font();
    for (int i = 0; i < CScoreTable::kRecords; ++i) {
        const Vec4& at = m_rows[static_cast<size_t>(i)];
        const std::string rank = std::to_string(i + 1) + ".";
        const std::string points = std::to_string(m_table.points(m_shownTable, i));
        font.drawOutlinedText(rank.c_str(), m_font_size, at.x - m_num_space, at.y, at.z, 1, 1, 1, 1);
        font.drawOutlinedText(m_table.name(m_shownTable, i).c_str(), m_font_size, at.x, at.y, at.z, 1, 1, 1, 1);
        font.drawOutlinedText(points.c_str(), m_font_size, at.x + m_score_space, at.y, at.z, 1, 1, 1, 1);
    }
}
