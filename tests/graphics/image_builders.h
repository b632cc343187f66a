// Small pictures built byte by byte for the decoder tests: TGA files and DDS
// files with hand-made blocks.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;

inline void putU16(Bytes& out, size_t at, unsigned value) {
    out[at] = value & 0xFF;
    out[at + 1] = (value >> 8) & 0xFF;
}

inline void putU32(Bytes& out, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + i] = (value >> (8 * i)) & 0xFF;
}

// Header of a TGA of the given type and depth; pixel bytes are appended.
inline Bytes tgaHeader(int type, int width, int height, int bitsPerPixel, unsigned char descriptor = 0) {
    Bytes header(18, 0);
    header[2] = static_cast<unsigned char>(type);
    putU16(header, 12, width);
    putU16(header, 14, height);
    header[16] = static_cast<unsigned char>(bitsPerPixel);
    header[17] = descriptor;
    return header;
}

inline Bytes tga(int type, int width, int height, int bitsPerPixel, const Bytes& pixels) {
    // Sized once and filled in place: appending to the 18-byte header makes
    // GCC 12's optimiser warn of a copy out of its bounds, a known false alarm.
    const Bytes header = tgaHeader(type, width, height, bitsPerPixel);
    Bytes file(header.size() + pixels.size());
    std::copy(header.begin(), header.end(), file.begin());
    std::copy(pixels.begin(), pixels.end(), file.begin() + static_cast<std::ptrdiff_t>(header.size()));
    return file;
}

struct DdsOptions {
    uint32_t width = 4;
    uint32_t height = 4;
    uint32_t mipCount = 0;
    uint32_t flags = 0x4;
    std::string fourCc = "DXT5";
    uint32_t bitsPerPixel = 0;
    uint32_t caps2 = 0;
    uint32_t depth = 0;
    uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
};

// "DDS " and its 124-byte header; surfaces are appended by the caller.
inline Bytes ddsHeader(const DdsOptions& options) {
    Bytes file(128, 0);
    std::memcpy(file.data(), "DDS ", 4);
    const size_t h = 4;
    putU32(file, h + 0, 124);
    putU32(file, h + 8, options.height);
    putU32(file, h + 12, options.width);
    putU32(file, h + 20, options.depth);
    putU32(file, h + 24, options.mipCount);
    putU32(file, h + 76, options.flags);
    if (options.fourCc.size() == 4) std::memcpy(file.data() + h + 80, options.fourCc.data(), 4);
    putU32(file, h + 84, options.bitsPerPixel);
    for (int i = 0; i < 4; ++i) putU32(file, h + 88 + 4 * i, options.masks[i]);
    putU32(file, h + 108, options.caps2);
    return file;
}

inline void append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

// A block whose every byte says which block it is, so moves can be traced.
inline Bytes markedBlock(size_t blockBytes, unsigned char mark) {
    Bytes block(blockBytes);
    for (size_t i = 0; i < blockBytes; ++i) block[i] = static_cast<unsigned char>(mark * 16 + i);
    return block;
}
