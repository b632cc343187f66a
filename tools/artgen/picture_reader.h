#pragma once
// Reads the generated pictures back (TGA as the game reads it, bottom row
// first; PNG through cairo; JPEG through libjpeg) for the contact sheet.
#include <memory>
#include <string>

#include "canvas.h"

namespace artgen {

// Null when the file is missing or not a picture this reader knows.
std::unique_ptr<Canvas> readPicture(const std::string& path);

}  // namespace artgen
