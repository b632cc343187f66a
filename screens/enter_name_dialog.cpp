/*
 * Sets up a name box that has the input focus from the start and an OK button that confirms and
 * closes. The typed text stays in the box and is read through name(), so closing copies nothing.
 * Each frame draws the overlay and picture first and the cursor last.
 */
#include "screens/enter_name_dialog.h"

#include <algorithm>

#include "app/application.h"
#include "graphics/canvas.h"
#include "screens/dialog_background.h"
#include "screens/menu_window.h"
#include "ui/cursor.h"
#include "ui/interface_resources.h"
#include "ui/window_file.h"

CEnterNameDialog::CEnterNameDialog() {
    const CPropertyFile layout = loadWindowFile(kWindowFile);
    m_ok_btn = std::make_unique<CButton>(this, interfaceTexture("m_ok_btn"));
    placeWidget(*m_ok_btn, layout, "m_ok_btn");
    m_children.push_back(m_ok_btn.get());

    CInterfaceResources* resources = interfaceResources();
    // Without interface resources the box is still built, with a null font, so name() always has a
    // box to ask.
    m_name_box = std::make_unique<CEditBox>(this, resources != nullptr ? resources->font() : nullptr, kTextSize,
                                            interfaceTexture("m_enter_name_editbox"));
    m_name_box->m_x = layout.getFloat("m_enter_name_box.x", 0.0f);
    m_name_box->m_y = layout.getFloat("m_enter_name_box.y", 0.0f);
    m_name_box->m_z = 0.0f;
    m_name_box->setMaxLength(kMaxNameLength);
    m_name_box->setFocus(true);
    m_children.push_back(m_name_box.get());
    // The box takes typed text wherever the focus mark is, and Space is a
    // character in a name; Enter confirms as always.
    m_focus.setOrder({m_name_box.get(), m_ok_btn.get()});
    m_focus.setSpaceActivates(false);
}

void CEnterNameDialog::onCommand(CWidget* sender) {
    if (sender != m_ok_btn.get()) return;
    m_result = kResultConfirm;
    if (CApplication* app = CApplication::get()) app->closeTop(false);
}

void CEnterNameDialog::draw() {
    // Steps of 0.025 take about 40 frames to full opacity; the overlay reaches its 0.5 limit about
    // halfway.
    if (m_alpha < 1.0f) m_alpha += kFadeStepPerFrame;
    canvas().setDepthTest(false);
    drawOverlay(0.0f, 0.0f, 0.0f, std::min(m_alpha, 0.5f));
    drawDialogBackground(interfaceTexture("m_enter_name_dlg_back"), *this, m_alpha);
    CDialog::draw();
    advanceMusic();
    drawCursor();
}
