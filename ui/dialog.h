// CDialog: a screen drawn at an offset over the screen below it, which it
// usually dims with drawOverlay. Its children work in dialog-local logical
// coordinates. Escape closes it with result 1, Enter with result 0; the owner
// learns the result through onDialogClosed. Its focus ring moves the keyboard
// focus between the widgets a subclass lists in it; while a widget shows the
// focus, Enter activates that widget instead.
#pragma once

#include "app/screen.h"
#include "ui/focus_ring.h"

class CDialog : public CScreen {
public:
    static constexpr int kResultConfirm = 0;
    static constexpr int kResultBack = 1;

    CDialog() = default;

    // Client pixels become logical units of the application's surface, then
    // the dialog's own position is taken off.
    // Escape and Enter set the result and ask for a deferred close; the key
    // reaches the children either way.
    void onKeyDown(int virtualKey) override;
    // The focus shows again when the dialog opens after a key.
    void activate() override;
    // Every dialog decides itself what its widgets do.
    void onCommand(CWidget* sender) override = 0;
    // Draws the children with the origin moved to the dialog's position; the
    // subclass draws its overlay and background around this.
    void draw() override;

    // A translucent rectangle over the whole screen, slightly in front of it.
    void drawOverlay(float r, float g, float b, float a) const;

    // The point in dialog-local logical units for a client-pixel position.
    CPoint toDialog(int clientX, int clientY) const;

    // Puts the dialog at (x, y) of a logical screen of the given size, in
    // the screen's plane and unscaled.
    void place(int screenWidth, int screenHeight, float x, float y, int width, int height);

    int m_screenWidth = 800;
    int m_screenHeight = 600;
    float m_x = 0.0f;
    float m_y = 0.0f;
    float m_z = 0.0f;
    float m_w = 1.0f;
    int m_width = 100;
    int m_height = 100;

protected:
    // Points of the window's client area in the dialog; the pointer hides the focus mark.
    CPoint fromClient(int x, int y) const override;
    void onPointerUsed() override;

    CFocusRing m_focus;
};
