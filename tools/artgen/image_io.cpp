/*
 * Encodes a finished canvas into a picture file. writePicture chooses the encoder from the end of
 * the path; each encoder flushes the canvas, reads it through Canvas::pixel as red, green, blue
 * and alpha bytes, and rearranges them for its format. A file that cannot be opened ends in a
 * std::runtime_error that names the path.
 */
#include "image_io.h"

#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

namespace artgen {

namespace {

// The length test has to come first: with a tail longer than s the unsigned subtraction would wrap
// round.
bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Stores the low 16 bits, low byte first, so only 0 to 65535 survive: 512 becomes the bytes 0 and
// 2. The caller must have sized out beyond at + 1.
void putLe16(std::vector<unsigned char>& out, size_t at, int v) {
  out[at] = static_cast<unsigned char>(v & 0xff);
  out[at + 1] = static_cast<unsigned char>((v >> 8) & 0xff);
}

// Lets unique_ptr own a C file, so that it is closed on the throwing paths as well as on return.
struct FileCloser {
  void operator()(FILE* f) const {
    if (f) std::fclose(f);
  }
};

}  // namespace

void writeTga(const Canvas& canvas, const std::string& path) {
  const int w = canvas.width();
  const int h = canvas.height();
  canvas.flush();
  // An 18-byte header and four bytes per pixel, zeroed so that the header fields not set below
  // stay 0. A 512 by 512 canvas takes 18 + 1048576 bytes.
  std::vector<unsigned char> out(18 + static_cast<size_t>(w) * h * 4, 0);
  out[2] = 2;  // uncompressed true colour
  putLe16(out, 12, w);
  putLe16(out, 14, h);
  out[16] = 32;
  out[17] = 8;  // eight alpha bits, origin at the lower left
  size_t at = 18;
  for (int y = h - 1; y >= 0; --y) {  // bottom row first
    for (int x = 0; x < w; ++x) {
      unsigned char rgba[4];
      canvas.pixel(x, y, rgba);
      // TGA keeps its colours as blue, green, red, then alpha.
      out[at++] = rgba[2];
      out[at++] = rgba[1];
      out[at++] = rgba[0];
      out[at++] = rgba[3];
    }
  }
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  // A failed open leaves the stream in a failed state, so this one test covers the open and the
  // write.
  if (!file) throw std::runtime_error("cannot write " + path);
}

// Written with libpng rather than cairo: cairo adds a background colour
// chunk, and the game's decoder composites such pictures onto that colour,
// which would throw their transparency away.
void writePng(const Canvas& canvas, const std::string& path) {
  std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) throw std::runtime_error("cannot write " + path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // A null info means that either create call failed; png_destroy_write_struct copes with a png
  // that is null too.
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    throw std::runtime_error("libpng could not start for " + path);
  }
  const int w = canvas.width(), h = canvas.height();
  std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4);
  canvas.flush();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) canvas.pixel(x, y, &pixels[(static_cast<size_t>(y) * w + x) * 4]);
  // libpng takes one pointer per row, top row first, so nothing is flipped here as it is for TGA.
  // Both vectors exist before setjmp, so a jump back does not skip their construction and the
  // throw still frees them.
  std::vector<png_bytep> rows(h);
  for (int y = 0; y < h; ++y) rows[y] = &pixels[static_cast<size_t>(y) * w * 4];
  // libpng reports errors by jumping back here, so this must stand before the png_ calls that
  // write.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("libpng failed on " + path);
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
}

void writeJpeg(const Canvas& canvas, const std::string& path, int quality) {
  std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) throw std::runtime_error("cannot write " + path);
  const int w = canvas.width();
  const int h = canvas.height();
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  // The order matters to libjpeg: the error manager comes before jpeg_create_compress, the colour
  // space before jpeg_set_defaults, which derives its settings from it, and the quality after the
  // defaults, which would otherwise replace it.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file.get());
  info.image_width = static_cast<JDIMENSION>(w);
  info.image_height = static_cast<JDIMENSION>(h);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  canvas.flush();
  std::vector<unsigned char> row(static_cast<size_t>(w) * 3);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      unsigned char rgba[4];
      canvas.pixel(x, y, rgba);
      // Scaling by alpha is what lays the colour over black: 200 at alpha 128 becomes 200 * 128 /
      // 255 = 100.
      for (int c = 0; c < 3; ++c) row[x * 3 + c] = static_cast<unsigned char>(rgba[c] * rgba[3] / 255);
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
}

// The ending is matched with case, and an unknown one throws before a file is created. JPEG goes
// out at the default quality.
void writePicture(const Canvas& canvas, const std::string& path) {
  if (endsWith(path, ".tga")) {
    writeTga(canvas, path);
  } else if (endsWith(path, ".png")) {
    writePng(canvas, path);
  } else if (endsWith(path, ".jpg")) {
    writeJpeg(canvas, path);
  } else {
    throw std::runtime_error("no picture format for " + path);
  }
}

}  // namespace artgen
