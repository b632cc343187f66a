// CMenuWindow: what the full-window menu screens share. Mouse positions are
// turned from client pixels into logical units before the widgets see them,
// the back key acts as the window's close button, twelve dragons fly over the
// window, and the background is a 1024 by 1024 picture centred on the
// 800 by 600 surface. A focus ring takes the keyboard focus round the
// widgets each window lists in it.
#pragma once

#include "app/screen.h"
#include "ui/dragon_flock.h"
#include "ui/focus_ring.h"

class CTexture;

class CMenuWindow : public CScreen {
public:
    CMenuWindow(float logicalWidth, float logicalHeight);

    // The configured back key presses the close button, then the children
    // see the key.
    void onKeyDown(int virtualKey) override;
    void activate() override;

    const CDragonFlock& dragons() const { return m_dragons; }
    // Lets the background picture go; it is read again when the window is
    // next drawn.
    void releaseBackground();
    float logicalWidth() const { return m_logicalWidth; }
    float logicalHeight() const { return m_logicalHeight; }

protected:
    // Points of the window's client area on the logical screen; the pointer hides the focus mark.
    CPoint fromClient(int x, int y) const override;
    void onPointerUsed() override;
    // The widget the back key stands for; null: the key only reaches the children.
    void setBackButton(CWidget* button) { m_backButton = button; }
    // Children, the drawn cursor and the dragons.
    void updateWindow(float elapsedMs);
    // Clears to black, saves the transformation and draws the background.
    void beginDraw(const char* backgroundKey);
    // The focus mark over the widgets, the transformation restored.
    void endDraw();

    float m_logicalWidth;
    float m_logicalHeight;
    CDragonFlock m_dragons;
    CFocusRing m_focus;

private:
    CWidget* m_backButton = nullptr;
    const char* m_backgroundKey = nullptr;  // as last drawn
};

// The whole background picture of a menu screen: (-112, -212) to (912, 812).
void drawMenuBackground(CTexture* texture);
// Lets the music player refill its output; every screen does it once a frame.
void advanceMusic();
// The interface texture for a key; null without interface resources.
CTexture* interfaceTexture(const char* key);
// Puts the window in full screen or back on the desktop as the options'
// box does, with the music stopped across the switch; true when the window
// is then in the mode asked for.
bool switchFullScreen(bool fullScreen);
// Music off (volume 0) or back on at the volume it had, as the options'
// slider sets it; the volume is kept in the settings.
void toggleMusic();
// Shift held on the keyboard now.
bool shiftKeyHeld();
