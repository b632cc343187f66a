// A decoded picture as the texture code wants it: size, component count, pixel
// layout and the pixel bytes with the bottom row of the picture first, plus the
// mip levels a DDS file carries. decodeImage fills one from a TGA, PNG, JPEG or
// DDS file, choosing the format by the file name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Pixel layout codes; the texture code maps them to upload formats.
enum ImageLayout : int32_t {
    kLayoutDxt1 = 0,
    kLayoutDxt3 = 2,
    kLayoutDxt5 = 4,
    kLayoutRgba = 5,
    kLayoutRgb = 6,
    kLayoutBgra = 7,
    kLayoutBgr = 8,
    kLayoutLuminance = 9,
};

// One stored mip level (level 1, 2, ... of a DDS picture).
struct CImageSurface {
    int32_t width = 0;
    int32_t height = 0;
    int32_t byteSize = 0;
    std::vector<unsigned char> data;
};

class CImage {
public:
    virtual ~CImage() = default;

    bool empty() const { return m_pixels.empty(); }
    // Back to the initial values: 0 by 0, no pixels, RGB layout.
    void clear();
    void setSize(int32_t width, int32_t height, int32_t components) {
        m_width = width;
        m_height = height;
        m_components = components;
    }
    // How a decoder ends: the rows it filled become the pixels when it read
    // the whole picture (true); otherwise the image is left empty (false).
    bool takeDecoded(bool ok, std::vector<unsigned char>& pixels);

    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_byteSize = 0;
    std::vector<unsigned char> m_pixels;
    int32_t m_components = 0;
    bool m_compressed = false;
    int32_t m_layout = kLayoutRgb;
    std::vector<CImageSurface> m_mipLevels;
    // Rows of uncompressed DDS pictures are padded to 4 bytes, every other
    // decoder packs them; the upload tells the driver which.
    int32_t m_rowAlignment = 1;
};

enum class ImageFormat { None, Tga, Png, Jpeg, Dds };

// The format a file name asks for, by its last characters: "...a" TGA,
// "...n?" PNG, "...g" JPEG (jpg and jpeg), "...s" DDS.
ImageFormat imageFormatForName(const std::string& fileName);

// Decodes the picture into image. With length 0 the named file is read from
// disk (through Paths); otherwise data holds the file's bytes. Returns false
// and leaves an empty image when the name matches no format or the bytes are
// truncated or corrupt; every such failure writes one line naming the file to
// the log.
bool decodeImage(CImage& image, const std::string& fileName, const unsigned char* data,
                 size_t length);
