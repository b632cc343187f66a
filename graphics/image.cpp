/*
 * Turns a picture file into a filled CImage. decodeImage picks the format from the name, reads the
 * file if no bytes were passed, and hands them to the matching decoder. Packed formats then get
 * their layout and byte size here. Failures after a successful read end in one place, which clears
 * the image and logs the reason.
 */
#include "graphics/image.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <utility>

#include "app/core/log.h"
#include "files/paths.h"
#include "graphics/image_decoders.h"

void CImage::clear() {
    *this = CImage();
}

// On success the buffer is moved, so the caller's vector gives up its contents; on failure any
// size already set is reset too.
bool CImage::takeDecoded(bool ok, std::vector<unsigned char>& pixels) {
    if (!ok) {
        clear();
        return false;
    }
    m_pixels = std::move(pixels);
    return true;
}

ImageFormat imageFormatForName(const std::string& fileName) {
    const size_t n = fileName.size();
    const auto lastIs = [&](size_t fromEnd, char lower) {
        // The length check keeps short names from indexing before the start; the cast matters
        // because tolower is undefined for negative char values.
        return n >= fromEnd && std::tolower(static_cast<unsigned char>(fileName[n - fromEnd])) == lower;
    };
    if (lastIs(1, 'a')) return ImageFormat::Tga;
    // Must come before the 'g' test: "a.png" also ends in 'g', while "a.jpg" has 'p' here and
    // falls through to JPEG.
    if (lastIs(2, 'n')) return ImageFormat::Png;
    if (lastIs(1, 'g')) return ImageFormat::Jpeg;
    if (lastIs(1, 's')) return ImageFormat::Dds;
    return ImageFormat::None;
}

namespace {

bool readWholeFile(const std::string& fileName, std::vector<unsigned char>& bytes) {
    std::ifstream file(Paths::resolvePath(fileName), std::ios::binary);
    if (!file) return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

// TGA, PNG and JPEG pixels are packed rows of one byte per component; the
// layout follows from the component count.
bool finishPackedImage(CImage& image, bool isTga, std::string& error) {
    image.m_compressed = false;
    image.m_rowAlignment = 1;
    // Even 16384 by 16384 with 4 components gives 1073741824, which fits int32_t.
    image.m_byteSize = image.m_width * image.m_height * image.m_components;
    if (isTga) {
        image.m_layout = kLayoutRgba;
        return true;
    }
    switch (image.m_components) {
        case 1: image.m_layout = kLayoutLuminance; return true;
        case 3: image.m_layout = kLayoutRgb; return true;
        case 4: image.m_layout = kLayoutRgba; return true;
        default: error = "unexpected component count"; return false;
    }
}

bool runDecoder(ImageFormat format, CImage& image, const unsigned char* data, size_t length,
                std::string& error) {
    switch (format) {
        case ImageFormat::Tga:
            return ImageDecoders::decodeTga(image, data, length, error) &&
                   finishPackedImage(image, true, error);
        case ImageFormat::Png:
            return ImageDecoders::decodePng(image, data, length, error) &&
                   finishPackedImage(image, false, error);
        case ImageFormat::Jpeg:
            return ImageDecoders::decodeJpeg(image, data, length, error) &&
                   finishPackedImage(image, false, error);
        case ImageFormat::Dds:
            // Skips finishPackedImage, which would overwrite the compressed flag and row
            // alignment.
            return ImageDecoders::decodeDds(image, data, length, error);
        case ImageFormat::None:
            break;
    }
    error = "no decoder for this file name";
    return false;
}

}  // namespace

bool decodeImage(CImage& image, const std::string& fileName, const unsigned char* data,
                 size_t length) {
    image.clear();
    const ImageFormat format = imageFormatForName(fileName);
    std::string error;
    std::vector<unsigned char> fileBytes;
    // An unknown format skips the disk and gets its error from runDecoder.
    if (format != ImageFormat::None && length == 0) {
        if (!readWholeFile(fileName, fileBytes)) {
            logMessage("Can't open image \"%s\"", fileName.c_str());
            return false;
        }
        // data now points into fileBytes, which must stay unchanged until decoding ends.
        data = fileBytes.data();
        length = fileBytes.size();
    }
    if (runDecoder(format, image, data, length, error) && !image.empty()) return true;
    if (error.empty()) error = "empty picture";
    // Needed because finishPackedImage can fail after the decoder has already stored pixels.
    image.clear();
    logMessage("Unknow format \"%s\": %s", fileName.c_str(), error.c_str());
    return false;
}
