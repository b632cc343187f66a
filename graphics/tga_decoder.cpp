// TGA pictures: uncompressed true colour and grey (types 2 and 3, 8, 24 or 32
// bits) and run-length true colour (type 10, 24 or 32 bits), always decoded to
// RGBA, bottom row first: the usual bottom-up file keeps its stored row order,
// a file whose descriptor byte says its first row is the top one (as many
// painting programs write them) is turned over. Colour maps and the rest of
// the descriptor byte are not used.
#include <algorithm>
#include <cstring>

#include "graphics/image.h"
#include "graphics/image_decoders.h"

namespace ImageDecoders {
namespace {

constexpr size_t kHeaderBytes = 18;
constexpr int kTypeTrueColour = 2;
constexpr int kTypeGrey = 3;
constexpr int kTypeRunLengthTrueColour = 10;
constexpr unsigned char kDescriptorTopDown = 0x20;

struct TgaHeader {
    size_t pixelOffset = 0;
    int type = 0;
    int32_t width = 0;
    int32_t height = 0;
    int bitsPerPixel = 0;
    bool topDown = false;
};

TgaHeader readHeader(const unsigned char* data) {
    TgaHeader header;
    header.pixelOffset = kHeaderBytes + data[0];
    header.type = data[2];
    header.width = data[12] | (data[13] << 8);
    header.height = data[14] | (data[15] << 8);
    header.bitsPerPixel = data[16];
    header.topDown = (data[17] & kDescriptorTopDown) != 0;
    return header;
}

// One stored pixel (B, G, R[, A] or a grey value) to R, G, B, A.
void convertPixel(const unsigned char* in, int bytesPerPixel, unsigned char* out) {
    if (bytesPerPixel == 1) {
        out[0] = out[1] = out[2] = in[0];
        out[3] = 255;
        return;
    }
    out[0] = in[2];
    out[1] = in[1];
    out[2] = in[0];
    out[3] = bytesPerPixel == 4 ? in[3] : 255;
}

bool decodeUncompressed(const unsigned char* src, size_t available, int bytesPerPixel,
                        unsigned char* out, size_t pixelCount, std::string& error) {
    if (available / static_cast<size_t>(bytesPerPixel) < pixelCount) {
        error = "truncated pixel data";
        return false;
    }
    for (size_t i = 0; i < pixelCount; ++i) convertPixel(src + i * bytesPerPixel, bytesPerPixel, out + i * 4);
    return true;
}

// Packets run on across row ends until every pixel is filled; a run longer
// than what is left is cut at the last pixel.
bool decodeRunLength(const unsigned char* src, size_t available, int bytesPerPixel,
                     unsigned char* out, size_t pixelCount, std::string& error) {
    size_t in = 0;
    size_t filled = 0;
    while (filled < pixelCount) {
        if (in >= available) break;
        const unsigned char packet = src[in++];
        size_t count = (packet & 0x7F) + 1u;
        if (count > pixelCount - filled) count = pixelCount - filled;
        const bool repeated = (packet & 0x80) != 0;
        const size_t needed = repeated ? bytesPerPixel : count * bytesPerPixel;
        if (available - in < needed) break;
        for (size_t i = 0; i < count; ++i) {
            const unsigned char* value = src + in + (repeated ? 0 : i * bytesPerPixel);
            convertPixel(value, bytesPerPixel, out + (filled + i) * 4);
        }
        in += needed;
        filled += count;
    }
    if (filled < pixelCount) {
        error = "truncated run-length data";
        return false;
    }
    return true;
}

bool supported(const TgaHeader& header) {
    if (header.type == kTypeTrueColour || header.type == kTypeGrey)
        return header.bitsPerPixel == 8 || header.bitsPerPixel == 24 || header.bitsPerPixel == 32;
    if (header.type == kTypeRunLengthTrueColour)
        return header.bitsPerPixel == 24 || header.bitsPerPixel == 32;
    return false;
}

}  // namespace

bool decodeTga(CImage& image, const unsigned char* data, size_t length, std::string& error) {
    if (length < kHeaderBytes) {
        error = "truncated header";
        return false;
    }
    const TgaHeader header = readHeader(data);
    if (!supported(header)) {
        error = "unsupported TGA type " + std::to_string(header.type) + " with " +
                std::to_string(header.bitsPerPixel) + " bits per pixel";
        return false;
    }
    if (header.width == 0 || header.height == 0) {
        error = "no pixels";
        return false;
    }
    if (header.width > kMaxImageSidePx || header.height > kMaxImageSidePx) {
        error = "picture too large";
        return false;
    }
    if (header.pixelOffset > length) {
        error = "truncated identification field";
        return false;
    }
    const int bytesPerPixel = header.bitsPerPixel / 8;
    const size_t pixelCount = static_cast<size_t>(header.width) * header.height;
    const size_t available = length - header.pixelOffset;
    // Even the best run-length packet covers 128 pixels with one header and one
    // value, so a file this short cannot fill the picture it claims.
    const size_t minimumBytes = header.type == kTypeRunLengthTrueColour
                                    ? (pixelCount + 127) / 128 * (1 + bytesPerPixel)
                                    : pixelCount * bytesPerPixel;
    if (available < minimumBytes) {
        error = "truncated pixel data";
        return false;
    }

    std::vector<unsigned char> pixels(pixelCount * 4);
    const unsigned char* src = data + header.pixelOffset;
    const bool ok = header.type == kTypeRunLengthTrueColour
                        ? decodeRunLength(src, available, bytesPerPixel, pixels.data(), pixelCount, error)
                        : decodeUncompressed(src, available, bytesPerPixel, pixels.data(), pixelCount, error);
    if (!ok) return false;
    if (header.topDown) {
        const size_t rowBytes = static_cast<size_t>(header.width) * 4;
        for (size_t top = 0, bottom = header.height - 1; top < bottom; ++top, --bottom)
            std::swap_ranges(pixels.begin() + top * rowBytes, pixels.begin() + (top + 1) * rowBytes,
                             pixels.begin() + bottom * rowBytes);
    }
    image.setSize(header.width, header.height, 4);
    image.m_pixels = std::move(pixels);
    return true;
}

}  // namespace ImageDecoders
