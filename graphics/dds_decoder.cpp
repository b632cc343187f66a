// DDS pictures: DXT1/3/5 blocks, uncompressed BGR(A) and luminance, with their
// stored mip levels. Only face 0 is kept (the texture code draws 2D pictures),
// which for a cube map is also the first face in the file. Every surface is
// flipped so that the bottom row comes first, like the other decoders' output;
// block-compressed surfaces are flipped block row by block row.
#include <algorithm>
#include <cstring>
#include <utility>

#include "graphics/image.h"
#include "graphics/image_decoders.h"

namespace ImageDecoders {
namespace {

constexpr size_t kMagicBytes = 4;
constexpr size_t kHeaderBytes = 124;
constexpr uint32_t kFlagFourCc = 0x4;
constexpr uint32_t kFlagsRgbAlpha = 0x41;
constexpr uint32_t kFlagsRgb = 0x40;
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
};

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
    if (flags == kFlagsRgbAlpha && bits == 32) format = {kLayoutBgra, 4, false, 0};
    else if (flags == kFlagsRgb && bits == 32) format = {kLayoutBgra, 4, false, 0};
    else if (flags == kFlagsRgb && bits == 24) format = {kLayoutBgr, 3, false, 0};
    else if (bits == 8) format = {kLayoutLuminance, 1, false, 0};
    else {
        error = "unsupported DDS pixel format";
        return false;
    }
    return true;
}

size_t surfaceBytes(const DdsFormat& format, size_t width, size_t height, size_t depth) {
    if (format.compressed) return (width + 3) / 4 * ((height + 3) / 4) * format.blockBytes * depth;
    return width * height * format.components * depth;
}

void reverseBytes(unsigned char* first, unsigned char* last) {
    std::reverse(first, last + 1);
}

// Mirrors the four pixel rows inside one block.
void flipBlock(unsigned char* block, int32_t layout) {
    if (layout == kLayoutDxt1) {
        reverseBytes(block + 4, block + 7);
        return;
    }
    if (layout == kLayoutDxt3) {
        for (int row = 0; row < 2; ++row) {
            std::swap(block[row * 2], block[6 - row * 2]);
            std::swap(block[row * 2 + 1], block[7 - row * 2]);
        }
    } else {
        // 48 bits of 3-bit alpha indices: four rows of 12 bits.
        uint64_t bits = 0;
        for (int i = 0; i < 6; ++i) bits |= static_cast<uint64_t>(block[2 + i]) << (8 * i);
        uint64_t flipped = 0;
        for (int row = 0; row < 4; ++row) flipped |= ((bits >> (12 * row)) & 0xFFF) << (12 * (3 - row));
        for (int i = 0; i < 6; ++i) block[2 + i] = static_cast<unsigned char>(flipped >> (8 * i));
    }
    reverseBytes(block + 12, block + 15);
}

// Block rows are swapped top for bottom and every block is flipped inside;
// a middle block row (odd count) is flipped inside too. Pictures less than
// four pixels high fit in one partial block row and are left as stored.
void flipCompressed(unsigned char* data, const DdsFormat& format, size_t width, size_t height) {
    const size_t blocksPerRow = (width + 3) / 4;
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
    std::vector<unsigned char> base;
    if (!reader.read(surfaceBytes(format, width, height, depth), base)) {
        error = "truncated pixel data";
        return false;
    }
    int32_t rowAlignment = 1;
    if (format.compressed) {
        flipCompressed(base.data(), format, width, height);
    } else if (!cubeMap && !volume) {
        const size_t packedRow = width * format.components;
        const size_t paddedRow = (format.components * width * 8 + 31) / 8 / 4 * 4;
        base = padRows(base, packedRow, paddedRow, height);
        flipUncompressed(base.data(), paddedRow, height, 1);
        rowAlignment = 4;
    } else {
        flipUncompressed(base.data(), width * format.components, height, depth);
    }

    image.m_width = static_cast<int32_t>(width);
    image.m_height = static_cast<int32_t>(height);
    image.m_byteSize = static_cast<int32_t>(base.size());
    image.m_pixels = std::move(base);
    image.m_components = format.components;
    image.m_compressed = format.compressed;
    image.m_layout = format.layout;
    image.m_rowAlignment = rowAlignment;

    // A mip chain shorter than the header claims ends where the file ends.
    for (uint32_t level = 1; level < mipCount; ++level) {
        width = std::max<size_t>(width / 2, 1);
        height = std::max<size_t>(height / 2, 1);
        depth = std::max<size_t>(depth / 2, 1);
        CImageSurface surface;
        if (!reader.read(surfaceBytes(format, width, height, depth), surface.data)) break;
        if (format.compressed) flipCompressed(surface.data.data(), format, width, height);
        else flipUncompressed(surface.data.data(), width * format.components, height, depth);
        surface.width = static_cast<int32_t>(width);
        surface.height = static_cast<int32_t>(height);
        surface.byteSize = static_cast<int32_t>(surface.data.size());
        image.m_mipLevels.push_back(std::move(surface));
    }
    return true;
}

}  // namespace ImageDecoders
