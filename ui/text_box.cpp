/*
 * Breaks text into lines by measured word width and draws a window of them. setText() does all the
 * measuring and stores the lines; draw() only picks visibleLineCount of them from
 * m_firstVisibleLine on.
 */
#include "ui/text_box.h"

#include "graphics/canvas.h"
#include "graphics/font.h"

namespace {
constexpr char kLineBreak = 13;
constexpr char kLineFeed = 10;
constexpr float kTextDepth = 10.0f;
}  // namespace

CTextBox::CTextBox(CFont* font, float maxLineWidth, float fontSize, int visibleLineCount)
    : m_font(font), m_maxLineWidth(maxLineWidth), m_fontSize(fontSize), m_visibleLineCount(visibleLineCount) {}

float CTextBox::widthOf(const std::string& text) const {
    return m_font != nullptr ? m_font->textWidth(text.c_str(), m_fontSize) : 0.0f;
}

void CTextBox::setText(const char* text, int length) {
    if (text == nullptr || length < 0) length = 0;
    std::string line;
    std::string word;
    for (int i = 0; i <= length; ++i) {
        // One extra line break after the text, so its last line is kept.
        const char c = i < length ? text[i] : kLineBreak;
        // Only the carriage return ends a line, so a CR and LF pair gives one break and not two.
        if (c == kLineFeed) continue;
        if (c != ' ' && c != kLineBreak) {
            word += c;
            continue;
        }
        // The line's trailing space counts too. With a maximum of 100, a line of 80 and a word of
        // 25 wrap, and so does a sum of exactly 100.
        if (widthOf(word) + widthOf(line) < m_maxLineWidth) {
            line += word;
        } else {
            // A word too wide for an empty line does not push an empty line
            // in front of itself.
            if (!line.empty()) m_lines.push_back(line);
            line = word;
        }
        line += ' ';
        word.clear();
        if (c == kLineBreak) {
            m_lines.push_back(line);
            line.clear();
        }
    }
}

void CTextBox::draw(float x, float y, float r, float g, float b, float a) const {
    if (m_font == nullptr) return;
    int drawn = 0;
    // A negative first line starts at 0; one past the end draws nothing.
    for (size_t i = static_cast<size_t>(m_firstVisibleLine < 0 ? 0 : m_firstVisibleLine);
         i < m_lines.size() && drawn < m_visibleLineCount; ++i, ++drawn) {
        canvas().drawText(*m_font, m_lines[i].c_str(), m_fontSize, x, y, kTextDepth, r, g, b, a);
        y += m_fontSize;
    }
}
