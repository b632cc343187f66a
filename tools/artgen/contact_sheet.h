#pragma once
// A page showing every picture of a generated data tree at a glance, drawn
// with cairo from the files themselves (TGA, PNG and JPEG read back here).
#include <string>

namespace artgen {

void writeContactSheet(const std::string& runtimeDir, const std::string& outPng);

}  // namespace artgen
