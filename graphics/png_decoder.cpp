// PNG pictures through libpng, read from memory. The transformations give
// 8-bit RGB or RGBA: 16-bit samples are stripped, palettes, small grey depths
// and transparency chunks are expanded, grey becomes RGB and a gamma chunk is
// corrected for a 2.2 display. A background chunk is composited in only for
// pictures without alpha or a transparency chunk: it is a hint for viewers
// that cannot show transparency, and the game blends, so it keeps the alpha.
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <new>
#include <vector>

#include "graphics/image.h"
#include "graphics/image_decoders.h"

namespace ImageDecoders {
namespace {

constexpr size_t kSignatureBytes = 8;
constexpr double kDisplayGamma = 2.2;
// Side chunks that never change a pixel. libpng would allocate and clear each
// at the size its header claims before reading it, so a damaged length cost
// gigabytes and many seconds before the file ran out; skipped, they are read
// past in small steps.
constexpr png_byte kIgnoredChunks[] = {
    't', 'E', 'X', 't', '\0', 'z', 'T', 'X', 't', '\0', 'i', 'T', 'X', 't', '\0', 'e', 'X', 'I', 'f', '\0',
    's', 'P', 'L', 'T', '\0', 'p', 'C', 'A', 'L', '\0', 's', 'C', 'A', 'L', '\0'};
constexpr int kIgnoredChunkCount = sizeof kIgnoredChunks / 5;

struct PngSource {
    const unsigned char* data;
    size_t length;
    size_t offset;
    std::string* error;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t count) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (source->length - source->offset < count) png_error(png, "truncated data");
    std::memcpy(out, source->data + source->offset, count);
    source->offset += count;
}

void onPngError(png_structp png, png_const_charp message) {
    auto* source = static_cast<PngSource*>(png_get_error_ptr(png));
    source->error->assign(message ? message : "libpng error");
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

void setTransformations(png_structp png, png_infop info) {
    const int colourType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    if (bitDepth == 16) png_set_strip_16(png);
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_expand(png);
    if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand(png);
    const bool transparencyChunk = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (transparencyChunk) png_set_expand(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    const bool hasAlpha = transparencyChunk || (colourType & PNG_COLOR_MASK_ALPHA) != 0;
    png_color_16p background = nullptr;
    if (!hasAlpha && png_get_bKGD(png, info, &background))
        png_set_background(png, background, PNG_BACKGROUND_GAMMA_FILE, 1, 1.0);
    double fileGamma = 0.0;
    if (png_get_gAMA(png, info, &fileGamma)) png_set_gamma(png, kDisplayGamma, fileGamma);
}

// The decoded rows go straight to their flipped places, bottom row first.
// Everything that must survive an error jump lives in the caller's frame.
bool readPng(png_structp png, png_infop info, CImage& image, std::vector<unsigned char>& pixels,
             std::vector<png_bytep>& rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_sig_bytes(png, kSignatureBytes);
    png_set_user_limits(png, kMaxImageSidePx, kMaxImageSidePx);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kIgnoredChunks, kIgnoredChunkCount);
    png_read_info(png, info);
    setTransformations(png, info);
    png_read_update_info(png, info);

    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    const int channels = png_get_channels(png, info);
    if (rowBytes != static_cast<size_t>(width) * channels) png_error(png, "unexpected row layout");
    try {
        pixels.resize(rowBytes * height);
        rows.resize(height);
    } catch (const std::bad_alloc&) {
        png_error(png, "Visual PNG: out of memory");
    }
    for (png_uint_32 i = 0; i < height; ++i) rows[i] = pixels.data() + (height - 1 - i) * rowBytes;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);

    image.setSize(static_cast<int32_t>(width), static_cast<int32_t>(height), channels);
    return true;
}

}  // namespace

bool decodePng(CImage& image, const unsigned char* data, size_t length, std::string& error) {
    if (length < kSignatureBytes || png_sig_cmp(data, 0, kSignatureBytes) != 0) {
        error = "not a PNG file";
        return false;
    }
    PngSource source{data, length, kSignatureBytes, &error};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, onPngError, onPngWarning);
    if (!png) {
        error = "libpng unavailable";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "libpng unavailable";
        return false;
    }
    png_set_read_fn(png, &source, readFromMemory);
    std::vector<unsigned char> pixels;
    std::vector<png_bytep> rows;
    const bool ok = readPng(png, info, image, pixels, rows);
    png_destroy_read_struct(&png, &info, nullptr);
    return image.takeDecoded(ok, pixels);
}

}  // namespace ImageDecoders
