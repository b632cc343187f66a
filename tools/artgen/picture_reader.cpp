/*
 * Decodes a picture file into a new canvas, choosing the decoder by the end of the path. The TGA
 * and JPEG readers set pixels one by one and then call markDirty, while the PNG reader lets cairo
 * paint the loaded surface. Unreadable input yields null rather than an exception.
 */
#include "picture_reader.h"

#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace artgen {

namespace {

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::unique_ptr<Canvas> readTga(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::vector<unsigned char> d((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // A file that could not be opened gives an empty buffer and fails here as well. Only
  // uncompressed true colour with 24 or 32 bits goes on.
  if (d.size() < 18 || d[2] != 2 || (d[16] != 32 && d[16] != 24)) return nullptr;
  const int w = d[12] | d[13] << 8, h = d[14] | d[15] << 8, bpp = d[16] / 8;
  // Byte 0 is the length of an optional field between the header and the pixels.
  const size_t start = 18 + d[0];
  // This size check is what keeps the indexing below inside the buffer.
  if (w == 0 || h == 0 || d.size() < start + static_cast<size_t>(w) * h * bpp) return nullptr;
  auto canvas = std::make_unique<Canvas>(w, h);
  for (int row = 0; row < h; ++row) {  // stored bottom row first
    for (int x = 0; x < w; ++x) {
      const unsigned char* p = &d[start + (static_cast<size_t>(row) * w + x) * bpp];
      // With three bytes per pixel p[3] belongs to the next pixel, so it is not read and the pixel
      // is opaque.
      const unsigned char rgba[4] = {p[2], p[1], p[0], static_cast<unsigned char>(bpp == 4 ? p[3] : 255)};
      canvas->setPixel(x, h - 1 - row, rgba);
    }
  }
  canvas->markDirty();
  return canvas;
}

std::unique_ptr<Canvas> readPng(const std::string& path) {
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  // cairo returns a surface object even on failure, so the status tells the outcome and the object
  // must be released either way.
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return nullptr;
  }
  auto canvas = std::make_unique<Canvas>(cairo_image_surface_get_width(s), cairo_image_surface_get_height(s));
  cairo_set_source_surface(canvas->cr(), s, 0, 0);
  cairo_paint(canvas->cr());
  // The canvas's context holds its own reference to the source; this drops only ours.
  cairo_surface_destroy(s);
  return canvas;
}

// mgr must stay the first member: jpegFail casts libjpeg's pointer to it back to the whole struct
// to reach jump.
struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

// Replaces libjpeg's default handler, which would end the process. An error_exit handler must not
// return, hence the jump.
void jpegFail(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }

std::unique_ptr<Canvas> readJpeg(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return nullptr;
  jpeg_decompress_struct info{};
  JpegError error{};
  info.err = jpeg_std_error(&error.mgr);
  error.mgr.error_exit = jpegFail;
  std::unique_ptr<Canvas> canvas;
  // The jump target has to be set before the first libjpeg call that can fail.
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return nullptr;
  }
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, file);
  jpeg_read_header(&info, TRUE);
  // Set after the header, which fills in the defaults, and before decompression starts. It makes
  // greyscale files come out with three bytes per pixel too, as the row buffer expects.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  canvas = std::make_unique<Canvas>(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
  std::vector<unsigned char> row(info.output_width * 3);
  while (info.output_scanline < info.output_height) {
    // Taken before the read, because jpeg_read_scanlines advances output_scanline.
    const int y = static_cast<int>(info.output_scanline);
    JSAMPROW rows[1] = {row.data()};
    jpeg_read_scanlines(&info, rows, 1);
    for (unsigned x = 0; x < info.output_width; ++x) {
      const unsigned char rgba[4] = {row[x * 3], row[x * 3 + 1], row[x * 3 + 2], 255};
      canvas->setPixel(static_cast<int>(x), y, rgba);
    }
  }
  canvas->markDirty();
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  std::fclose(file);
  return canvas;
}

}  // namespace

// Any other ending gives null without touching the file.
std::unique_ptr<Canvas> readPicture(const std::string& path) {
  if (endsWith(path, ".tga")) return readTga(path);
  if (endsWith(path, ".png")) return readPng(path);
  if (endsWith(path, ".jpg")) return readJpeg(path);
  return nullptr;
}

}  // namespace artgen
