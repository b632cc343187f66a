/*
 * Holds a line of text with a caret index, changes both from key and character events, and draws
 * them over one band of the texture. Typed characters arrive through onChar() and pasted text
 * through insertPasted(); both end in insert(), the one place where text grows and is cut. The
 * caret must stay between 0 and the text length, since insert() splits the text there and substr()
 * throws beyond the end. Editing and caret drawing depend on m_state being kFocused, while
 * update() blinks regardless of focus.
 */
#include "ui/edit_box.h"

#include <algorithm>

#include "app/application.h"
#include "app/input_codes.h"
#include "app/platform/platform_system.h"
#include "graphics/canvas.h"
#include "graphics/font.h"
#include "graphics/texture.h"

namespace {

constexpr float kTextDepth = 20.0f;
constexpr float kTextLift = 0.5f;   // the text sits half a unit in front of the box

bool isPrintable(int code) { return code >= 32 && code <= 126; }

// Without an application no modifier counts as held, so the paste keys do nothing.
bool controlHeld() {
    const CApplication* app = CApplication::get();
    return app != nullptr && app->isControlHeld();
}

bool shiftHeld() {
    const CApplication* app = CApplication::get();
    return app != nullptr && app->isShiftHeld();
}

}  // namespace

CEditBox::CEditBox(CWidget* owner, CFont* font, float fontSize, CTexture* texture)
    : m_owner(owner), m_texture(texture), m_font(font), m_fontSize(fontSize) {}

bool CEditBox::contains(int x, int y) const { return hitsRectangle(m_x, m_y, m_width, m_height, x, y); }

// A negative length becomes 0. Text that is already longer stays until the next insert() cuts it.
void CEditBox::setMaxLength(int length) { m_maxLength = std::clamp(length, 0, kCapacity); }

bool CEditBox::onMouseMove(int x, int y, unsigned) { return m_visible && contains(x, y); }

bool CEditBox::onLButtonDown(int x, int y, unsigned) {
    if (!m_visible) return false;
    if (contains(x, y)) {
        m_state = kFocused;
        return true;
    }
    // A press elsewhere takes the focus away but is reported as not handled.
    m_state = kIdle;
    return false;
}

bool CEditBox::onLButtonUp(int x, int y, unsigned) {
    // Unlike a press, a release outside leaves the focus as it was.
    if (!m_visible || !contains(x, y)) return false;
    m_state = kFocused;
    return true;
}

void CEditBox::onChar(int code, int) {
    // Control codes such as Backspace (8) are dropped here; onKeyDown() does that editing.
    if (!m_visible || m_state != kFocused || !isPrintable(code)) return;
    insert(std::string(1, static_cast<char>(code)));
}

void CEditBox::onKeyDown(int virtualKey) {
    if (!m_visible || m_state != kFocused) return;
    const int length = static_cast<int>(m_text.size());
    switch (virtualKey) {
    case VirtualKey::kBackspace:
        if (m_caret > 0) {
            // The caret steps back first, so its new index is that of the character to erase: in
            // "abc" with the caret at 2, 'b' goes and the caret stays at 1.
            --m_caret;
            eraseAt(m_caret);
            m_caretShown = true;
        }
        break;
    case VirtualKey::kDelete:
        if (m_caret < length) {
            eraseAt(m_caret);
            // Showing the caret at once keeps it visible after an edit or a move, whatever the
            // blink phase was.
            m_caretShown = true;
        }
        break;
    case VirtualKey::kHome:
        m_caret = 0;
        m_caretShown = true;
        break;
    case VirtualKey::kEnd:
        m_caret = length;
        m_caretShown = true;
        return;
    default:
        break;
    }
    if ((controlHeld() && virtualKey == VirtualKey::kLetterV) || (shiftHeld() && virtualKey == VirtualKey::kInsert)) {
        pasteFromClipboard();
        return;
    }
    if (virtualKey == VirtualKey::kLeft && m_caret > 0) {
        --m_caret;
        m_caretShown = true;
    } else if (virtualKey == VirtualKey::kRight && m_caret < static_cast<int>(m_text.size())) {
        ++m_caret;
        m_caretShown = true;
    }
}

bool CEditBox::keepsKey(int virtualKey) const {
    switch (virtualKey) {
    case VirtualKey::kLeft:
    case VirtualKey::kRight:
    case VirtualKey::kHome:
    case VirtualKey::kEnd:
    case VirtualKey::kBackspace:
    case VirtualKey::kDelete:
    case VirtualKey::kInsert:
    case VirtualKey::kSpace:
        return true;
    default:
        return false;
    }
}

void CEditBox::insert(const std::string& s) {
    // Text behind the caret is what gets pushed out first. With a maximum of 10, "abcdefgh" and
    // the caret at 3, inserting "XYZ" gives "abcXYZdefg" and the caret stands at 6.
    std::string joined = m_text.substr(0, static_cast<size_t>(m_caret)) + s + m_text.substr(static_cast<size_t>(m_caret));
    if (joined.size() > static_cast<size_t>(kCapacity)) joined.resize(kCapacity);
    m_text = std::move(joined);
    m_caret += static_cast<int>(s.size());
    if (m_text.size() > static_cast<size_t>(m_maxLength)) m_text.resize(static_cast<size_t>(m_maxLength));
    // The caret never stands beyond the text, even when the buffer's capacity
    // rather than the maximum length cut the text.
    m_caret = std::min({m_caret, m_maxLength, static_cast<int>(m_text.size())});
}

void CEditBox::eraseAt(int index) { m_text.erase(static_cast<size_t>(index), 1); }

void CEditBox::insertPasted(const std::string& clipboard) {
    std::string cleaned = clipboard;
    // Bytes are replaced one for one, so a line break of CR and LF becomes two spaces and both
    // count towards the maximum length.
    for (char& c : cleaned)
        if (!isPrintable(static_cast<unsigned char>(c))) c = ' ';
    insert(cleaned);
}

void CEditBox::pasteFromClipboard() {
    std::string clipboard;
    if (Platform::clipboardText(clipboard)) insertPasted(clipboard);
}

void CEditBox::update(float elapsedMs) {
    m_blinkAccumulatorMs += elapsedMs;
    if (m_blinkAccumulatorMs > m_blinkPeriodMs) {
        m_caretShown = !m_caretShown;
        // The rest is dropped, not carried over, so a long update of 1700 ms still toggles the
        // caret just once.
        m_blinkAccumulatorMs = 0.0f;
    }
}

void CEditBox::drawCaret() const {
    const float before = m_font != nullptr ? m_font->textWidth(m_text.substr(0, static_cast<size_t>(m_caret)).c_str(), m_fontSize) : 0.0f;
    // Centres a bar of the font's height in the box: height 60 and font size 24 give an inset of
    // 18, so the caret runs from 18 to 42 below the top.
    const float inset = (m_height - m_fontSize) * 0.5f;
    const float left = m_x + m_margin + before;
    CCanvas& c = canvas();
    c.setTexturing(false);
    c.setColor(m_textR, m_textG, m_textB, m_textA);
    c.drawShape(CanvasShape::Strip,
                {{left, m_y + inset}, {left, m_y + m_height - inset}, {left + kCaretWidth, m_y + inset},
                 {left + kCaretWidth, m_y + m_height - inset}},
                false);
}

void CEditBox::draw() {
    // The texture sets the size, with half its height because the two bands lie one above the
    // other. This happens even while hidden; contains() uses whatever size was set last.
    if (m_texture != nullptr) {
        m_width = static_cast<float>(m_texture->width());
        m_height = static_cast<float>(m_texture->height()) * 0.5f;
    }
    if (!m_visible) return;
    CCanvas& c = canvas();
    c.setDepthTest(false);
    c.setAlphaTest(false);
    drawStateBand(m_texture, m_x, m_y, 0.0f, m_width, m_height, m_state, kBands);
    // The band's quad switched blending off again; caret and text blend too.
    c.setBlend(CanvasBlend::Alpha);
    if (m_caretShown && m_state == kFocused) drawCaret();
    c.setColor(1.0f, 1.0f, 1.0f, 1.0f);
    if (m_font != nullptr) {
        const float inset = (m_height - m_fontSize) * 0.5f;
        c.translate(0.0f, 0.0f, kTextLift);
        c.drawOutlinedText(*m_font, m_text.c_str(), m_fontSize, m_x + m_margin, m_y + m_height - inset, kTextDepth,
                           m_textR, m_textG, m_textB, m_textA);
        // Takes the lift back, so that later drawing is not shifted as well.
        c.translate(0.0f, 0.0f, -kTextLift);
    }
    c.setBlend(CanvasBlend::Off);
    c.setColor(1.0f, 1.0f, 1.0f, 1.0f);
}
