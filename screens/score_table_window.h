// CScoreTableWindow: the full-window list of the seven best results (rank,
// name, points), opened from the main menu and after a game whose score
// entered the table. Its close button or the back key returns to the menu.
#pragma once

#include <array>
#include <memory>

#include "app/core/vec4.h"
#include "screens/menu_window.h"
#include "ui/button.h"

class CScoreTable;

class CScoreTableWindow : public CMenuWindow {
public:
    static constexpr const char* kWindowFile = "mui/top_wnd.txt";
    static constexpr const char* kEmptyTableTitle = "No scores yet";
    static constexpr const char* kEmptyTableInvitation = "Finish a game to set the first one";
    static constexpr float kFreeSlotAlpha = 0.35f;

    CScoreTableWindow(float logicalWidth, float logicalHeight, const CScoreTable& table);

    void onCommand(CWidget* sender) override;
    void update(float elapsedMs) override;
    void draw() override;

    CButton& closeButton() { return *m_close_btn; }
    const Vec4& rowPosition(int row) const { return m_rows[static_cast<size_t>(row)]; }

    std::unique_ptr<CButton> m_close_btn;
    const CScoreTable& m_table;
    int m_shownTable = 0;
    std::array<Vec4, 7> m_rows{};
    float m_score_space = 400.0f;
    float m_num_space = 30.0f;
    float m_font_size = 10.0f;

private:
    void drawRows() const;
};
