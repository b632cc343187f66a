// Font pictures made for tests: a 32-bit TGA whose alpha channel holds text
// lines, each led by a one-column marker, with glyphs as inked column ranges.
#pragma once

#include <utility>
#include <vector>

#include "image_builders.h"

struct FontLine {
    int bottom;   // rows counted from the bottom of the picture
    int top;
    std::vector<std::pair<int, int>> glyphColumns;   // first and last inked column
};

inline Bytes fontPicture(int width, int height, const std::vector<FontLine>& lines, int markerColumn = 1) {
    Bytes file = tgaHeader(2, width, height, 32);
    Bytes pixels(static_cast<size_t>(width) * height * 4, 0);
    const auto ink = [&](int column, int row) {
        unsigned char* p = &pixels[(static_cast<size_t>(row) * width + column) * 4];
        p[0] = p[1] = p[2] = p[3] = 255;
    };
    for (const FontLine& line : lines) {
        for (int row = line.bottom; row <= line.top; ++row) {
            ink(markerColumn, row);
            for (const auto& [first, last] : line.glyphColumns)
                for (int column = first; column <= last; ++column) ink(column, row);
        }
    }
    append(file, pixels);
    return file;
}

// 400 by 40 pixels, two lines 16 rows high: "!" spans columns 20 to 29, every
// other glyph 3 columns ("A" and the rest 4/400 wide with their margins).
inline Bytes standardFontPicture(int glyphCount = 94) {
    FontLine first{20, 36, {{20, 29}}};
    FontLine second{2, 18, {}};
    for (int j = 0; j < 50 && static_cast<int>(first.glyphColumns.size()) < glyphCount; ++j)
        first.glyphColumns.push_back({31 + 4 * j, 33 + 4 * j});
    for (int j = 0; static_cast<int>(first.glyphColumns.size() + second.glyphColumns.size()) < glyphCount; ++j)
        second.glyphColumns.push_back({5 + 4 * j, 7 + 4 * j});
    return fontPicture(400, 40, {first, second});
}
