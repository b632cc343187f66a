/*
 * Shows one score table as rows of rank, name and points, placed by the layout file. The window
 * keeps a reference to the table and reads it at each draw, so a new score appears without any
 * refresh, and the table must outlive the window. Drawing goes from backdrop and dragons to the
 * rows, then the close button, the focus mark and last the cursor.
 */
#include "screens/score_table_window.h"

#include <cstdio>
#include <string>

#include "app/application.h"
#include "graphics/canvas.h"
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
    m_focus.setOrder({m_close_btn.get()});
    // The spaces are horizontal distances from a row's x: the rank stands m_num_space to its left
    // and the points m_score_space to its right.
    m_score_space = layout.getFloat("m_score_space", 400.0f);
    m_num_space = layout.getFloat("m_num_space", 30.0f);
    m_font_size = layout.getFloat("m_font_size", 10.0f);
    for (int i = 1; i <= CScoreTable::kRecords; ++i) {
        char key[32];
        // The layout counts rows from 01 to 07 while m_rows counts from 0, so "string_pos_01"
        // fills m_rows[0].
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
    // Rows come after beginDraw, which clears the canvas, and before the children, so the close
    // button lies on top where they overlap.
    drawRows();
    CScreen::draw();
    endDraw();
    advanceMusic();
    drawCursor();
}

void CScoreTableWindow::drawRows() const {
    CInterfaceResources* resources = interfaceResources();
    // Without interface resources there is no font to draw with, so the window shows no text.
    if (resources == nullptr) return;
    const CFont& font = *resources->font();
    // A free slot shows only its faint rank: seven rows of "Nemo 0" read as
    // scores someone made, not as places waiting for the player's.
    for (int i = 0; i < CScoreTable::kRecords; ++i) {
        const Vec4& at = m_rows[static_cast<size_t>(i)];
        const std::string rank = std::to_string(i + 1) + ".";
        const bool filled = m_table.holdsScore(m_shownTable, i);
        // With x at 200 and the fallback spaces of 30 and 400, the rank starts at 170, the name at
        // 200 and the points at 600.
        canvas().drawOutlinedText(font, rank.c_str(), m_font_size, at.x - m_num_space, at.y, at.z, 1, 1, 1,
                                  filled ? 1.0f : kFreeSlotAlpha);
        if (!filled) continue;
        const std::string points = std::to_string(m_table.points(m_shownTable, i));
        canvas().drawOutlinedText(font, m_table.name(m_shownTable, i).c_str(), m_font_size, at.x, at.y, at.z, 1, 1,
                                  1, 1);
        canvas().drawOutlinedText(font, points.c_str(), m_font_size, at.x + m_score_space, at.y, at.z, 1, 1, 1, 1);
    }
    // A single filled row is enough to leave the invitation out.
    if (!m_table.holdsNoScore(m_shownTable)) return;
    // An empty table invites the first score, between the rank column's rows.
    const Vec4& top = m_rows[2];
    const Vec4& below = m_rows[3];
    // The middle between the name and points columns: x 200 and a space of 400 give 400.
    const float centreX = top.x + m_score_space / 2.0f;
    const float lines[2] = {top.y, below.y};
    const char* texts[2] = {kEmptyTableTitle, kEmptyTableInvitation};
    for (int line = 0; line < 2; ++line) {
        // Each line is measured by itself, since the two texts differ in length: a width of 120
        // around centre 400 starts at 340.
        const float width = font.textWidth(texts[line], m_font_size);
        canvas().drawOutlinedText(font, texts[line], m_font_size, centreX - width / 2.0f, lines[line], top.z, 1.0f,
                                  0.85f, 0.4f, 1.0f);
    }
}
