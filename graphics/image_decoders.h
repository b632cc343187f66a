// The four picture decoders behind decodeImage. Each reads a whole file held in
// memory, treats it as hostile (every length is checked before it is trusted)
// and on failure returns false with a short reason for the log.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CImage;

namespace ImageDecoders {

// Pictures wider or taller than this cannot become a texture on any driver we
// run on, so they are refused before a buffer of their claimed size is made.
constexpr int32_t kMaxImageSidePx = 16384;

bool decodeTga(CImage& image, const unsigned char* data, size_t length, std::string& error);
bool decodePng(CImage& image, const unsigned char* data, size_t length, std::string& error);
bool decodeJpeg(CImage& image, const unsigned char* data, size_t length, std::string& error);
bool decodeDds(CImage& image, const unsigned char* data, size_t length, std::string& error);

// One slice of DXT1, DXT3 or DXT5 blocks (layout code) decoded to RGBA bytes,
// width by height, rows in the order the blocks store them (top first).
std::vector<unsigned char> decodeDxtBlocks(const unsigned char* data, int32_t layout, size_t width, size_t height);

}  // namespace ImageDecoders
