// CEditBox: a single line of typed text with a blinking caret, drawn over a
// two-band texture (idle, focused). Printable characters (32 to 126) only; the
// text never grows beyond its maximum length. Home, End, Left, Right,
// Backspace and Delete edit, Control+V and Shift+Insert paste text from the
// clipboard.
#pragma once

#include <string>

#include "ui/widget_geometry.h"

class CFont;
class CTexture;

class CEditBox : public CPlacedWidget {
public:
    enum State { kIdle = 1, kFocused = 2 };
    static constexpr int kBands = 2;
    // The text buffer holds 1024 bytes including the terminator.
    static constexpr int kCapacity = 1023;
    static constexpr float kCaretWidth = 3.0f;
    static constexpr float kDefaultBlinkPeriodMs = 500.0f;

    // texture may be null: the box is then drawn untextured.
    CEditBox(CWidget* owner, CFont* font, float fontSize, CTexture* texture);

    bool onMouseMove(int x, int y, unsigned flags) override;
    bool onLButtonUp(int x, int y, unsigned flags) override;
    bool onLButtonDown(int x, int y, unsigned flags) override;
    void onKeyDown(int virtualKey) override;
    void onChar(int code, int repeatCount) override;
    void update(float elapsedMs) override;
    void draw() override;

    const std::string& text() const { return m_text; }
    // Clamped to the buffer: 0 to 1023 characters.
    void setMaxLength(int length);
    int maxLength() const { return m_maxLength; }
    void setFocus(bool focused) { m_state = focused ? kFocused : kIdle; }
    bool isFocused() const { return m_state == kFocused; }
    int caret() const { return m_caret; }

    // Puts s in at the caret and moves the caret behind it; whatever passes the
    // maximum length is lost.
    void insert(const std::string& s);
    // Inserts clipboard text with every byte outside 32..126 turned into a space.
    void insertPasted(const std::string& clipboard);
    bool contains(int x, int y) const;

    bool canTakeFocus() const override { return m_visible; }
    FocusBox focusBox() const override { return {m_x, m_y, m_width, m_height}; }
    // The caret and editing keys, and Space, which is a character here.
    bool keepsKey(int virtualKey) const override;

    float m_margin = 7.0f;
    CWidget* m_owner;
    CTexture* m_texture;
    float m_width = 130.0f;
    float m_height = 60.0f;
    int m_state = kIdle;
    float m_textR = 1.0f;
    float m_textG = 1.0f;
    float m_textB = 0.0f;
    float m_textA = 1.0f;
    CFont* m_font;
    float m_fontSize;
    bool m_visible = true;
    bool m_caretShown = false;
    float m_blinkPeriodMs = kDefaultBlinkPeriodMs;
    float m_blinkAccumulatorMs = 0.0f;

private:
    void eraseAt(int index);
    void pasteFromClipboard();
    void drawCaret() const;

    std::string m_text;
    int m_maxLength = 10;
    int m_caret = 0;
};
