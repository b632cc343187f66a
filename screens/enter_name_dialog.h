// CEnterNameDialog: asks for the player's name when a finished game's score
// enters the score table. A focused one-line box of up to 15 characters and an
// OK button; the game screen reads the name when the dialog closes, whichever
// way it closed.
#pragma once

#include <memory>
#include <string>

#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/edit_box.h"

class CEnterNameDialog : public CDialog {
public:
    static constexpr const char* kWindowFile = "mui/entername_dlg.txt";
    static constexpr int kMaxNameLength = 15;
    static constexpr float kTextSize = 25.0f;
    static constexpr float kFadeStepPerFrame = 0.025f;

    CEnterNameDialog();

    void onCommand(CWidget* sender) override;
    void draw() override;
    bool takesTypedText() const override { return true; }

    // The typed text, possibly empty.
    std::string name() const { return m_name_box->text(); }
    float alpha() const { return m_alpha; }

    std::unique_ptr<CButton> m_ok_btn;
    std::unique_ptr<CEditBox> m_name_box;

private:
    float m_alpha = 0.0f;
};
