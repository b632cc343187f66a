// CTextBox: a block of word-wrapped text that a window draws itself (the help
// pages, hints). Words are never split: a word wider than the box stands alone
// on its line. The owner builds a new box for every text it shows.
#pragma once

#include <string>
#include <vector>

class CFont;

class CTextBox {
public:
    CTextBox(CFont* font, float maxLineWidth, float fontSize, int visibleLineCount);

    // Appends the wrapped lines of the first length characters of text. A
    // character 13 forces a new line, a line feed (10) is ignored, and every
    // line ends with a space.
    void setText(const char* text, int length);
    // Draws up to the visible line count from the first visible line, one font
    // size apart, starting with the baseline at y.
    void draw(float x, float y, float r, float g, float b, float a) const;

    const std::vector<std::string>& lines() const { return m_lines; }

    CFont* m_font;
    std::vector<std::string> m_lines;
    float m_maxLineWidth;
    float m_fontSize;
    int m_firstVisibleLine = 0;
    int m_visibleLineCount;

private:
    float widthOf(const std::string& text) const;
};
