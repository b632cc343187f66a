// CButton: a push button drawn from a four-band texture (normal, hover,
// pressed, and a spare band). It acts on the press: the owner's onCommand is
// called with the button as sender the moment the left button goes down on it.
#pragma once

#include "ui/widget_geometry.h"

class CTexture;

class CButton : public CPlacedWidget {
public:
    enum State { kNormal = 1, kHover = 2, kPressed = 3 };
    static constexpr int kBands = 4;

    // The size comes from the texture: its width, and a quarter of its height.
    CButton(CWidget* owner, CTexture* texture);

    bool onMouseMove(int x, int y, unsigned flags) override;
    bool onLButtonUp(int x, int y, unsigned flags) override;
    bool onLButtonDown(int x, int y, unsigned flags) override;
    void draw() override;
    void reset() override;

    bool contains(int x, int y) const;

    bool canTakeFocus() const override { return m_visible; }
    FocusBox focusBox() const override { return {m_x, m_y, m_width, m_height}; }
    // As a press with the mouse: the click and the owner's command.
    bool activateByKey() override;

    CWidget* m_owner;
    CTexture* m_texture;
    float m_width = 0.0f;
    float m_height = 0.0f;
    int m_state = kNormal;
    // A hidden button keeps its state but neither draws nor reacts.
    bool m_visible = true;
};
