// CTrackBar: a horizontal slider. Only the knob is drawn (the track is part of
// the window's background); the knob's left edge runs m_length units from the
// minimum to the maximum. A drag on the knob moves the value, a press on the
// track moves the knob there, and the owner is told once, when the button is
// released.
#pragma once

#include "ui/widget_geometry.h"

class CTexture;

class CTrackBar : public CPlacedWidget {
public:
    CTrackBar(CWidget* owner, CTexture* knobTexture);

    bool onMouseMove(int x, int y, unsigned flags) override;
    bool onLButtonUp(int x, int y, unsigned flags) override;
    bool onLButtonDown(int x, int y, unsigned flags) override;
    void draw() override;

    // Left edge of the knob for the current value.
    float knobX() const;

    bool canTakeFocus() const override { return m_visible; }
    // The whole track the knob runs along.
    FocusBox focusBox() const override { return {m_x, m_y, m_length + m_knobWidth, m_knobHeight}; }
    // Left and Right move the value by m_keyStep, Home and End to the ends;
    // the owner is told at once, as after a release of the mouse.
    bool onFocusedKey(int virtualKey) override;

    CWidget* m_owner;
    CTexture* m_texture;
    float m_value = 5.0f;
    // Owners keep maximum > minimum and a positive length.
    float m_min = 0.0f;
    float m_max = 10.0f;
    float m_knobWidth = 0.0f;
    float m_length = 100.0f;
    float m_knobHeight = 0.0f;
    float m_keyStep = 1.0f;
    bool m_visible = true;
    bool m_dragging = false;
};
