/*
 * Turns a press on one of three buttons into a stored choice and a dialog result, both set before
 * closeTop is called so that they stand when the dialog closes. Button places come from the window
 * file, while the two text lines use the constants here. With the depth test off, drawing runs
 * back to front: overlay, picture, text, CDialog::draw, then the cursor.
 */
#include "screens/continue_dialog.h"

#include <algorithm>
#include <string>

#include "app/application.h"
#include "graphics/canvas.h"
#include "screens/dialog_background.h"
#include "screens/menu_window.h"
#include "ui/cursor.h"
#include "ui/interface_resources.h"
#include "ui/window_file.h"

namespace {

constexpr float kTextSize = 25.0f;
// The two lines stand at fixed heights on the screen; only x follows the dialog.
constexpr float kLevelDx = 162.0f;
constexpr float kLevelY = 275.0f;
constexpr float kScoreDx = 164.0f;
constexpr float kScoreY = 305.0f;

}  // namespace

CContinueDialog::CContinueDialog(int level, int score) : m_level(level), m_score(score) {
    const CPropertyFile layout = loadWindowFile(kWindowFile);
    m_continuesaved_btn = std::make_unique<CButton>(this, interfaceTexture("m_continuesaved_btn"));
    m_startnew_btn = std::make_unique<CButton>(this, interfaceTexture("m_startnew_btn"));
    m_cancel_btn = std::make_unique<CButton>(this, interfaceTexture("m_cancel_btn"));
    placeWidget(*m_continuesaved_btn, layout, "m_continuesaved_btn");
    placeWidget(*m_startnew_btn, layout, "m_startnew_btn");
    placeWidget(*m_cancel_btn, layout, "m_cancel_btn");
    // m_children and the focus order hold bare pointers to buttons owned by the unique_ptr
    // members; replacing a button later means refreshing both lists.
    m_children = {m_continuesaved_btn.get(), m_startnew_btn.get(), m_cancel_btn.get()};
    m_focus.setOrder({m_continuesaved_btn.get(), m_startnew_btn.get(), m_cancel_btn.get()});
}

void CContinueDialog::onCommand(CWidget* sender) {
    if (sender == m_continuesaved_btn.get()) {
        m_choice = kContinue;
        m_result = kResultConfirm;
    } else if (sender == m_startnew_btn.get()) {
        m_choice = kNewGame;
        m_result = kResultConfirm;
    } else if (sender == m_cancel_btn.get()) {
        m_choice = kCancel;
        m_result = kResultBack;
    } else {
        // An unknown sender leaves choice, result and dialog as they were.
        return;
    }
    if (CApplication* app = CApplication::get()) app->closeTop(false);
}

void CContinueDialog::draw() {
    // The fade counts frames, not time: 14 steps of 0.075 end at 1.05, slightly above 1. The
    // overlay stops darkening at 0.5, reached on the seventh frame.
    if (m_alpha < 1.0f) m_alpha += kFadeStepPerFrame;
    canvas().setDepthTest(false);
    drawOverlay(0.0f, 0.0f, 0.0f, std::min(m_alpha, 0.5f));
    drawDialogBackground(interfaceTexture("m_continue_dlg_back"), *this, m_alpha);
    if (CInterfaceResources* resources = interfaceResources()) {
        const std::string level = "LEVEL : " + std::to_string(m_level);
        const std::string score = "SCORE : " + std::to_string(m_score);
        canvas().drawText(*resources->font(), level.c_str(), kTextSize, m_x + kLevelDx, kLevelY, m_z, 1, 1, 1, 1);
        canvas().drawText(*resources->font(), score.c_str(), kTextSize, m_x + kScoreDx, kScoreY, m_z, 1, 1, 1, 1);
    }
    CDialog::draw();
    advanceMusic();
    drawCursor();
}
