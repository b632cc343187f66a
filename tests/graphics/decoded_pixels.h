// A decoded picture or mip level turned back into plain RGBA pixels, bottom
// row first, whatever layout the decoder chose (DXT blocks are decoded), so
// tests can compare pictures without caring how they are stored.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "graphics/image.h"
#include "graphics/image_decoders.h"

using RgbaPixel = std::array<int, 4>;

struct RgbaPicture {
    int width = 0;
    int height = 0;
    std::vector<RgbaPixel> pixels;  // row 0 is the bottom row

    // The combined index is checked by vector::at, which throws std::out_of_range beyond the last
    // pixel.
    const RgbaPixel& at(int column, int row) const { return pixels.at(static_cast<size_t>(row) * width + column); }
};

// Walks the stored rows from the first to the last, so the result keeps the order of data. DXT
// layouts go through the decoder's own block decoding, which returns four bytes per pixel, and
// rowAlignment plays no part there. For the other layouts data must hold height rows of rowBytes
// each, and rowAlignment must not be 0, as it is a divisor.
inline RgbaPicture rgbaOf(const unsigned char* data, int32_t layout, int width, int height, int rowAlignment) {
    RgbaPicture picture{width, height, {}};
    if (layout == kLayoutDxt1 || layout == kLayoutDxt3 || layout == kLayoutDxt5) {
        const std::vector<unsigned char> rgba = ImageDecoders::decodeDxtBlocks(data, layout, width, height);
        for (size_t i = 0; i + 3 < rgba.size(); i += 4) picture.pixels.push_back({rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]});
        return picture;
    }
    const int components = layout == kLayoutRgba || layout == kLayoutBgra ? 4
                           : layout == kLayoutLuminance                   ? 1
                                                                          : 3;
    const size_t packedRow = static_cast<size_t>(width) * components;
    // Rounds the row up to a multiple of rowAlignment: 3 pixels of 3 bytes are 9, and (9 + 3) / 4
    // * 4 = 12. With alignment 1 the row stays 9.
    const size_t rowBytes = (packedRow + rowAlignment - 1) / rowAlignment * rowAlignment;
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const unsigned char* p = data + row * rowBytes + static_cast<size_t>(column) * components;
            // Red and blue change places for the BGR layouts, a missing alpha reads as opaque 255,
            // and luminance is spread over all three colours.
            switch (layout) {
                case kLayoutRgba: picture.pixels.push_back({p[0], p[1], p[2], p[3]}); break;
                case kLayoutBgra: picture.pixels.push_back({p[2], p[1], p[0], p[3]}); break;
                case kLayoutRgb: picture.pixels.push_back({p[0], p[1], p[2], 255}); break;
                case kLayoutBgr: picture.pixels.push_back({p[2], p[1], p[0], 255}); break;
                default: picture.pixels.push_back({p[0], p[0], p[0], 255}); break;
            }
        }
    }
    return picture;
}

inline RgbaPicture rgbaOf(const CImage& image) {
    return rgbaOf(image.m_pixels.data(), image.m_layout, image.m_width, image.m_height, image.m_rowAlignment);
}

// Stored mip levels are packed rows.
inline RgbaPicture rgbaOf(const CImage& image, const CImageSurface& level) {
    return rgbaOf(level.data.data(), image.m_layout, level.width, level.height, 1);
}
