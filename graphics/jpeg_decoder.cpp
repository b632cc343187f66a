// JPEG pictures through libjpeg, read from memory with the library's defaults:
// RGB for colour files, one channel for grey ones. Scanlines arrive top first
// and are stored bottom row first.
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>

#include <csetjmp>
#include <cstring>
#include <new>
#include <vector>

#include "graphics/image.h"
#include "graphics/image_decoders.h"

namespace ImageDecoders {
namespace {

struct JpegErrorManager {
    jpeg_error_mgr base;
    jmp_buf jump;
    std::string* error;
    bool truncated;
};

std::string formatLibraryMessage(j_common_ptr info) {
    char text[JMSG_LENGTH_MAX] = {};
    info->err->format_message(info, text);
    return text;
}

// The library's message goes to the log with the file name instead of stderr.
void onJpegError(j_common_ptr info) {
    auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
    manager->error->assign(formatLibraryMessage(info));
    longjmp(manager->jump, 1);
}

// Warnings are corrupt-data notices the library repairs itself; only running
// out of data matters, since the rest of the picture would be invented grey.
void onJpegMessage(j_common_ptr info, int level) {
    auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
    if (level >= 0) return;
    ++info->err->num_warnings;
    if (info->err->msg_code == JWRN_JPEG_EOF) {
        manager->truncated = true;
        manager->error->assign(formatLibraryMessage(info));
    }
}

bool readJpeg(jpeg_decompress_struct& decompressor, JpegErrorManager& errors, const unsigned char* data,
              size_t length, CImage& image, std::vector<unsigned char>& pixels) {
    if (setjmp(errors.jump)) return false;
    jpeg_create_decompress(&decompressor);
    jpeg_mem_src(&decompressor, data, static_cast<unsigned long>(length));
    jpeg_read_header(&decompressor, TRUE);
    jpeg_start_decompress(&decompressor);

    const JDIMENSION width = decompressor.output_width;
    const JDIMENSION height = decompressor.output_height;
    const int components = decompressor.output_components;
    if (width > static_cast<JDIMENSION>(kMaxImageSidePx) || height > static_cast<JDIMENSION>(kMaxImageSidePx)) {
        errors.error->assign("picture too large");
        return false;
    }
    const size_t rowBytes = static_cast<size_t>(width) * components;
    try {
        pixels.resize(rowBytes * height);
    } catch (const std::bad_alloc&) {
        errors.error->assign("out of memory");
        return false;
    }
    while (decompressor.output_scanline < height) {
        JSAMPROW row = pixels.data() + (height - 1 - decompressor.output_scanline) * rowBytes;
        jpeg_read_scanlines(&decompressor, &row, 1);
    }
    jpeg_finish_decompress(&decompressor);
    if (errors.truncated) return false;
    image.setSize(static_cast<int32_t>(width), static_cast<int32_t>(height), components);
    return true;
}

}  // namespace

bool decodeJpeg(CImage& image, const unsigned char* data, size_t length, std::string& error) {
    if (length == 0) {
        error = "empty file";
        return false;
    }
    jpeg_decompress_struct decompressor;
    std::memset(&decompressor, 0, sizeof decompressor);
    JpegErrorManager errors;
    decompressor.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onJpegError;
    errors.base.emit_message = onJpegMessage;
    errors.error = &error;
    errors.truncated = false;

    std::vector<unsigned char> pixels;
    const bool ok = readJpeg(decompressor, errors, data, length, image, pixels);
    jpeg_destroy_decompress(&decompressor);
    return image.takeDecoded(ok, pixels);
}

}  // namespace ImageDecoders
