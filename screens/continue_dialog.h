// CContinueDialog: offered by the main menu when the player asks for a game
// while one is kept. Shows the kept game's level and score and records the
// choice (continue it, start a new one, or cancel); the menu acts on it.
#pragma once

#include <memory>

#include "ui/button.h"
#include "ui/dialog.h"

class CContinueDialog : public CDialog {
public:
    static constexpr const char* kWindowFile = "mui/continue_dlg.txt";
    enum Choice { kCancel = 0, kContinue = 1, kNewGame = 2 };
    static constexpr float kFadeStepPerFrame = 0.075f;

    CContinueDialog(int level, int score);

    void onCommand(CWidget* sender) override;
    void draw() override;

    int choice() const { return m_choice; }
    float alpha() const { return m_alpha; }

    int m_level;
    int m_score;
    std::unique_ptr<CButton> m_continuesaved_btn;
    std::unique_ptr<CButton> m_startnew_btn;
    std::unique_ptr<CButton> m_cancel_btn;

private:
    float m_alpha = 0.0f;
    int m_choice = kCancel;
};
