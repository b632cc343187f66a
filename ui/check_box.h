// CCheckBox: an on/off box drawn from a four-band texture. States 1 and 2 are
// unchecked (2 under the cursor), 3 and 4 checked (4 under the cursor). Only a
// box that a mouse move found under the cursor takes a press, which toggles it
// and tells the owner.
#pragma once

#include "ui/widget_geometry.h"

class CTexture;

class CCheckBox : public CPlacedWidget {
public:
    enum State { kUnchecked = 1, kUncheckedHover = 2, kChecked = 3, kCheckedHover = 4 };
    static constexpr int kBands = 4;

    CCheckBox(CWidget* owner, CTexture* texture);

    bool onMouseMove(int x, int y, unsigned flags) override;
    bool onLButtonDown(int x, int y, unsigned flags) override;
    void draw() override;

    bool isChecked() const { return m_state >= kChecked; }
    bool contains(int x, int y) const;

    bool canTakeFocus() const override { return true; }
    FocusBox focusBox() const override { return {m_x, m_y, m_width, m_height}; }
    // Toggles the box as a click does, keeping the hover look if it had it.
    bool activateByKey() override;

    CWidget* m_owner;
    CTexture* m_texture;
    // An owner that sets the initial state writes kUnchecked or kChecked.
    int m_state = kUnchecked;
    float m_width = 0.0f;
    float m_height = 0.0f;
};
