// DDS pictures: DXT1/3/5 blocks, uncompressed 24- and 32-bit colour in any
// byte order the colour masks name, luminance and alpha-only, with their
// stored mip levels. Only face 0 is kept (the texture code draws 2D pictures),
// which for a cube map is also the first face in the file. Every surface is
// flipped so that the bottom row comes first, like the other decoders' output;
// block-compressed surfaces are flipped block row by block row, or decoded to
// RGBA when a height that is not a multiple of four makes that impossible.
#include <algorithm>
#include <cstring>
#include <utility>

#include "graphics/image.h"
#include "graphics/image_decoders.h"

namespace ImageDecoders {
namespace {

constexpr size_t kMagicBytes = 4;
constexpr size_t kHeaderBytes = 124;
constexpr uint32_t kFlagAlphaPixels = 0x1;
constexpr uint32_t kFlagAlphaOnly = 0x2;
constexpr uint32_t kFlagFourCc = 0x4;
constexpr uint32_t kFlagLuminance = 0x20000;
constexpr uint32_t kFlagsRgbAlpha = 0x41;
constexpr uint32_t kFlagsRgb = 0x40;
constexpr int kNoSource = -1;
constexpr uint32_t kCapsCubeMap = 0x200;
constexpr uint32_t kCapsVolume = 0x200000;

uint32_t readU32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

uint32_t fourCc(const char* code) {
    return readU32(reinterpret_cast<const unsigned char*>(code));
}

struct DdsFormat {
    int32_t layout = kLayoutRgb;
    int32_t components = 0;
    bool compressed = false;
    size_t blockBytes = 0;   // 8 for DXT1, 16 for DXT3 and DXT5
    size_t storedBytes = 0;  // per pixel as stored, for uncompressed files
    // Uncompressed files whose stored bytes are not already the output layout:
    // for each output byte, the stored byte it comes from (kNoSource: 255).
    bool convert = false;
    int source[4] = {0, 1, 2, 3};
};

// The byte a mask selects, or kNoSource for an empty mask; false for a mask
// that is not one whole byte of the stored pixel.
bool byteOfMask(uint32_t mask, size_t storedBytes, int& byte) {
    if (mask == 0) {
        byte = kNoSource;
        return true;
    }
    for (size_t k = 0; k < storedBytes; ++k) {
        if (mask == 0xFFu << (8 * k)) {
            byte = static_cast<int>(k);
            return true;
        }
    }
    return false;
}

// Colour files name where red, green, blue and alpha sit by their masks.
// Files without masks keep the plain B, G, R(, A) order; so do files whose
// masks say exactly that, which then need no conversion. A 32-bit file whose
// masks give no alpha is opaque.
bool readColourMasks(const unsigned char* header, DdsFormat& format, std::string& error) {
    uint32_t masks[4];
    for (int i = 0; i < 4; ++i) masks[i] = readU32(header + 88 + 4 * i);
    if ((masks[0] | masks[1] | masks[2] | masks[3]) == 0) return true;
    int red, green, blue, alpha = kNoSource;
    if (!byteOfMask(masks[0], format.storedBytes, red) || !byteOfMask(masks[1], format.storedBytes, green) ||
        !byteOfMask(masks[2], format.storedBytes, blue) ||
        (format.storedBytes == 4 && !byteOfMask(masks[3], format.storedBytes, alpha)) || red == kNoSource ||
        green == kNoSource || blue == kNoSource) {
        error = "unsupported DDS colour masks";
        return false;
    }
    const int wanted[4] = {blue, green, red, alpha};
    for (size_t i = 0; i < format.storedBytes; ++i) {
        format.source[i] = wanted[i];
        if (wanted[i] != static_cast<int>(i)) format.convert = true;
    }
    return true;
}

bool readPixelFormat(const unsigned char* header, DdsFormat& format, std::string& error) {
    const uint32_t flags = readU32(header + 76);
    const uint32_t code = readU32(header + 80);
    const uint32_t bits = readU32(header + 84);
    if (flags & kFlagFourCc) {
        if (code == fourCc("DXT1")) format = {kLayoutDxt1, 3, true, 8};
        else if (code == fourCc("DXT3")) format = {kLayoutDxt3, 4, true, 16};
        else if (code == fourCc("DXT5")) format = {kLayoutDxt5, 4, true, 16};
        else {
            error = "unsupported DDS compression";
            return false;
        }
        return true;
    }
    if ((flags == kFlagsRgbAlpha || flags == kFlagsRgb) && bits == 32) {
        format = {kLayoutBgra, 4, false, 0, 4};
        return readColourMasks(header, format, error);
    }
    if (flags == kFlagsRgb && bits == 24) {
        format = {kLayoutBgr, 3, false, 0, 3};
        return readColourMasks(header, format, error);
    }
    if (bits == 8 && (flags & (kFlagAlphaOnly | kFlagAlphaPixels)) && !(flags & (kFlagLuminance | kFlagsRgb))) {
        // Alpha only (a glyph sheet, a mask): white, with the stored alpha.
        format = {kLayoutRgba, 4, false, 0, 1, true, {kNoSource, kNoSource, kNoSource, 0}};
        return true;
    }
    if (bits == 8) format = {kLayoutLuminance, 1, false, 0, 1};
    else {
        error = "unsupported DDS pixel format";
        return false;
    }
    return true;
}

// Stored pixels to the output layout, for formats that need it.
std::vector<unsigned char> convertPixels(const std::vector<unsigned char>& stored, const DdsFormat& format) {
    const size_t count = stored.size() / format.storedBytes;
    std::vector<unsigned char> out(count * format.components);
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* in = stored.data() + i * format.storedBytes;
        for (int c = 0; c < format.components; ++c) {
            const int from = format.source[c];
            out[i * format.components + c] = from == kNoSource ? 255 : in[from];
        }
    }
    return out;
}

size_t surfaceBytes(const DdsFormat& format, size_t width, size_t height, size_t depth) {
    if (format.compressed) return (width + 3) / 4 * ((height + 3) / 4) * format.blockBytes * depth;
    return width * height * format.storedBytes * depth;
}

// Mirrors the first rows pixel rows inside one block: all four for a whole
// block, fewer for a picture less than four pixels high, whose other rows
// are padding.
void flipBlock(unsigned char* block, int32_t layout, int rows = 4) {
    const auto mirror = [rows](int row) { return rows - 1 - row; };
    unsigned char* colourRows = block + (layout == kLayoutDxt1 ? 4 : 12);
    for (int row = 0; row < rows / 2; ++row) std::swap(colourRows[row], colourRows[mirror(row)]);
    if (layout == kLayoutDxt3) {
        for (int row = 0; row < rows / 2; ++row) {
            std::swap(block[row * 2], block[mirror(row) * 2]);
            std::swap(block[row * 2 + 1], block[mirror(row) * 2 + 1]);
        }
    } else if (layout == kLayoutDxt5) {
        // 48 bits of 3-bit alpha indices: four rows of 12 bits.
        uint64_t bits = 0;
        for (int i = 0; i < 6; ++i) bits |= static_cast<uint64_t>(block[2 + i]) << (8 * i);
        uint64_t flipped = bits & ~((uint64_t{1} << (12 * rows)) - 1);
        for (int row = 0; row < rows; ++row) flipped |= ((bits >> (12 * mirror(row))) & 0xFFF) << (12 * row);
        for (int i = 0; i < 6; ++i) block[2 + i] = static_cast<unsigned char>(flipped >> (8 * i));
    }
}

// Block rows are swapped top for bottom and every block is flipped inside;
// a middle block row (odd count) is flipped inside too. A picture less than
// four pixels high is one partial block row, flipped inside its blocks. The
// caller decodes any other height that is not a multiple of four instead.
void flipCompressed(unsigned char* data, const DdsFormat& format, size_t width, size_t height) {
    const size_t blocksPerRow = (width + 3) / 4;
    if (height < 4) {
        for (size_t b = 0; b < blocksPerRow; ++b)
            flipBlock(data + b * format.blockBytes, format.layout, static_cast<int>(height));
        return;
    }
    const size_t blockRows = height / 4;
    const size_t rowBytes = blocksPerRow * format.blockBytes;
    for (size_t j = 0; j < (blockRows + 1) / 2; ++j) {
        unsigned char* top = data + j * rowBytes;
        unsigned char* bottom = data + (blockRows - 1 - j) * rowBytes;
        for (size_t b = 0; b < blocksPerRow; ++b) {
            flipBlock(top + b * format.blockBytes, format.layout);
            if (bottom != top) flipBlock(bottom + b * format.blockBytes, format.layout);
        }
        if (bottom != top) std::swap_ranges(top, top + rowBytes, bottom);
    }
}

// The colour half of a block (the whole of a DXT1 block) to 16 RGBA pixels.
// DXT1 blocks whose first colour is not the larger use three colours and a
// transparent black.
void decodeColours(const unsigned char* block, bool dxt1, unsigned char out[16][4]) {
    const unsigned c0 = block[0] | (block[1] << 8);
    const unsigned c1 = block[2] | (block[3] << 8);
    unsigned char palette[4][4];
    const auto expand = [](unsigned c, unsigned char* rgba) {
        const unsigned r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
        rgba[0] = static_cast<unsigned char>((r << 3) | (r >> 2));
        rgba[1] = static_cast<unsigned char>((g << 2) | (g >> 4));
        rgba[2] = static_cast<unsigned char>((b << 3) | (b >> 2));
        rgba[3] = 255;
    };
    expand(c0, palette[0]);
    expand(c1, palette[1]);
    const bool fourColours = !dxt1 || c0 > c1;
    for (int k = 0; k < 3; ++k) {
        const int p0 = palette[0][k], p1 = palette[1][k];
        if (fourColours) {
            palette[2][k] = static_cast<unsigned char>((2 * p0 + p1) / 3);
            palette[3][k] = static_cast<unsigned char>((p0 + 2 * p1) / 3);
        } else {
            palette[2][k] = static_cast<unsigned char>((p0 + p1) / 2);
            palette[3][k] = 0;
        }
    }
    palette[2][3] = 255;
    palette[3][3] = fourColours ? 255 : 0;
    for (int i = 0; i < 16; ++i) {
        const int index = (block[4 + i / 4] >> (2 * (i % 4))) & 3;
        std::memcpy(out[i], palette[index], 4);
    }
}

void decodeAlpha(const unsigned char* block, int32_t layout, unsigned char out[16][4]) {
    if (layout == kLayoutDxt3) {
        for (int i = 0; i < 16; ++i) out[i][3] = static_cast<unsigned char>(((block[i / 2] >> (4 * (i % 2))) & 15) * 17);
        return;
    }
    const int a0 = block[0], a1 = block[1];
    int levels[8] = {a0, a1};
    for (int k = 1; k < 7; ++k) {
        if (a0 > a1) levels[k + 1] = ((7 - k) * a0 + k * a1) / 7;
        else if (k < 5) levels[k + 1] = ((5 - k) * a0 + k * a1) / 5;
    }
    if (a0 <= a1) {
        levels[6] = 0;
        levels[7] = 255;
    }
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i) bits |= static_cast<uint64_t>(block[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i) out[i][3] = static_cast<unsigned char>(levels[(bits >> (3 * i)) & 7]);
}

}  // namespace

// One slice of DXT blocks to RGBA pixels, rows in stored order.
std::vector<unsigned char> decodeDxtBlocks(const unsigned char* data, int32_t layout, size_t width, size_t height) {
    std::vector<unsigned char> pixels(width * height * 4);
    const size_t blockBytes = layout == kLayoutDxt1 ? 8 : 16;
    const size_t blocksPerRow = (width + 3) / 4;
    for (size_t by = 0; by < (height + 3) / 4; ++by) {
        for (size_t bx = 0; bx < blocksPerRow; ++bx) {
            const unsigned char* block = data + (by * blocksPerRow + bx) * blockBytes;
            unsigned char texels[16][4];
            decodeColours(layout == kLayoutDxt1 ? block : block + 8, layout == kLayoutDxt1, texels);
            if (layout != kLayoutDxt1) decodeAlpha(block, layout, texels);
            for (size_t i = 0; i < 16; ++i) {
                const size_t x = bx * 4 + i % 4, y = by * 4 + i / 4;
                if (x < width && y < height) std::memcpy(&pixels[(y * width + x) * 4], texels[i], 4);
            }
        }
    }
    return pixels;
}

namespace {

void flipUncompressed(unsigned char* data, size_t rowBytes, size_t height, size_t depth) {
    for (size_t slice = 0; slice < depth; ++slice) {
        unsigned char* base = data + slice * rowBytes * height;
        for (size_t i = 0; i < height / 2; ++i)
            std::swap_ranges(base + i * rowBytes, base + (i + 1) * rowBytes, base + (height - 1 - i) * rowBytes);
    }
}

struct DdsReader {
    const unsigned char* data;
    size_t length;
    size_t offset;

    bool read(size_t count, std::vector<unsigned char>& out) {
        if (length - offset < count) return false;
        out.assign(data + offset, data + offset + count);
        offset += count;
        return true;
    }
};

// Rows of a plain 2D uncompressed base surface are padded to 4 bytes.
std::vector<unsigned char> padRows(const std::vector<unsigned char>& packed, size_t packedRow, size_t paddedRow,
                                   size_t height) {
    std::vector<unsigned char> padded(paddedRow * height, 0);
    for (size_t i = 0; i < height; ++i)
        std::memcpy(padded.data() + i * paddedRow, packed.data() + i * packedRow, packedRow);
    return padded;
}

}  // namespace

bool decodeDds(CImage& image, const unsigned char* data, size_t length, std::string& error) {
    if (length < kMagicBytes + kHeaderBytes || std::memcmp(data, "DDS ", kMagicBytes) != 0) {
        error = "not a DDS file";
        return false;
    }
    const unsigned char* header = data + kMagicBytes;
    size_t height = readU32(header + 8);
    size_t width = readU32(header + 12);
    const uint32_t headerDepth = readU32(header + 20);
    const uint32_t mipCount = readU32(header + 24);
    const uint32_t caps2 = readU32(header + 108);
    const bool cubeMap = (caps2 & kCapsCubeMap) != 0;
    const bool volume = (caps2 & kCapsVolume) != 0 && headerDepth != 0;
    size_t depth = std::max<uint32_t>(headerDepth, 1);

    DdsFormat format;
    if (!readPixelFormat(header, format, error)) return false;
    if (width == 0 || height == 0 || width > kMaxImageSidePx || height > kMaxImageSidePx ||
        depth > kMaxImageSidePx) {
        error = "unsupported DDS size";
        return false;
    }

    DdsReader reader{data, length, kMagicBytes + kHeaderBytes};
    struct Surface {
        size_t width, height, depth;
        std::vector<unsigned char> data;
    };
    std::vector<Surface> surfaces(1, Surface{width, height, depth, {}});
    if (!reader.read(surfaceBytes(format, width, height, depth), surfaces[0].data)) {
        error = "truncated pixel data";
        return false;
    }
    // A mip chain shorter than the header claims ends where the file ends.
    for (uint32_t level = 1; level < mipCount; ++level) {
        width = std::max<size_t>(width / 2, 1);
        height = std::max<size_t>(height / 2, 1);
        depth = std::max<size_t>(depth / 2, 1);
        Surface surface{width, height, depth, {}};
        if (!reader.read(surfaceBytes(format, width, height, depth), surface.data)) break;
        surfaces.push_back(std::move(surface));
    }

    // Pixel rows cannot move between blocks, so a surface whose last block row
    // is partial (a height of 6, say) cannot be flipped as blocks: the whole
    // chain is decoded to RGBA, as every level shares one layout.
    const bool decodeBlocks =
        format.compressed && std::any_of(surfaces.begin(), surfaces.end(), [](const Surface& surface) {
            return surface.height >= 4 && surface.height % 4 != 0;
        });
    if (decodeBlocks) {
        for (Surface& surface : surfaces) {
            const size_t sliceBytes = surfaceBytes(format, surface.width, surface.height, 1);
            std::vector<unsigned char> pixels;
            for (size_t slice = 0; slice < surface.depth; ++slice) {
                const std::vector<unsigned char> decoded =
                    decodeDxtBlocks(surface.data.data() + slice * sliceBytes, format.layout, surface.width, surface.height);
                pixels.insert(pixels.end(), decoded.begin(), decoded.end());
            }
            surface.data = std::move(pixels);
        }
        format = {kLayoutRgba, 4, false, 0, 4};
    } else if (format.convert) {
        for (Surface& surface : surfaces) surface.data = convertPixels(surface.data, format);
    }

    int32_t rowAlignment = 1;
    for (size_t level = 0; level < surfaces.size(); ++level) {
        Surface& surface = surfaces[level];
        const size_t packedRow = surface.width * format.components;
        if (format.compressed) {
            flipCompressed(surface.data.data(), format, surface.width, surface.height);
        } else if (level == 0 && !cubeMap && !volume) {
            const size_t paddedRow = (format.components * surface.width * 8 + 31) / 8 / 4 * 4;
            surface.data = padRows(surface.data, packedRow, paddedRow, surface.height);
            flipUncompressed(surface.data.data(), paddedRow, surface.height, 1);
            rowAlignment = 4;
        } else {
            flipUncompressed(surface.data.data(), packedRow, surface.height, surface.depth);
        }
    }

    image.m_width = static_cast<int32_t>(surfaces[0].width);
    image.m_height = static_cast<int32_t>(surfaces[0].height);
    image.m_byteSize = static_cast<int32_t>(surfaces[0].data.size());
    image.m_pixels = std::move(surfaces[0].data);
    image.m_components = format.components;
    image.m_compressed = format.compressed;
    image.m_layout = format.layout;
    image.m_rowAlignment = rowAlignment;
    for (size_t level = 1; level < surfaces.size(); ++level) {
        CImageSurface surface;
        surface.width = static_cast<int32_t>(surfaces[level].width);
        surface.height = static_cast<int32_t>(surfaces[level].height);
        surface.data = std::move(surfaces[level].data);
        surface.byteSize = static_cast<int32_t>(surface.data.size());
        image.m_mipLevels.push_back(std::move(surface));
    }
    return true;
}

}  // namespace ImageDecoders
