#pragma once
// Writes a canvas as one of the three picture formats the game decodes:
// uncompressed 32-bit TGA (bottom row first), PNG and baseline JPEG.
#include <string>

#include "canvas.h"

namespace artgen {

void writeTga(const Canvas& canvas, const std::string& path);
void writePng(const Canvas& canvas, const std::string& path);
// JPEG has no alpha: the picture is laid over opaque black first.
void writeJpeg(const Canvas& canvas, const std::string& path, int quality = 92);

// Writes by the file name's ending (".tga", ".png", ".jpg").
void writePicture(const Canvas& canvas, const std::string& path);

}  // namespace artgen
