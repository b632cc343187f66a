/*
 * Resolves names against the root and writes output there. Text and pictures both go through
 * path(), which creates the parent folder first, so callers need not prepare any. A sheet sprite
 * is saved as a picture plus a text description that refers to it by the same relative name.
 */
#include "data_tree.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "image_io.h"

namespace artgen {

DataTree::DataTree(std::string root) : m_root(std::move(root)) {}

std::string DataTree::path(const std::string& relative) const {
  const std::filesystem::path full = std::filesystem::path(m_root) / relative;
  std::filesystem::create_directories(full.parent_path());
  return full.string();
}

void DataTree::writeText(const std::string& relative, const std::string& text) const {
  std::ofstream file(path(relative), std::ios::binary);
  file << text;
  // A failed open leaves the stream in a failed state, so this one test after the write catches
  // that too.
  if (!file) throw std::runtime_error("cannot write " + relative);
}

void DataTree::writePicture(const Canvas& canvas, const std::string& relative) const {
  artgen::writePicture(canvas, path(relative));
}

void DataTree::writeSheetSprite(const std::string& sprName, const Canvas& sheet, const std::string& pictureName,
                                int groups, int frames, bool mipmapped) const {
  writePicture(sheet, pictureName);
  std::ostringstream spr;
  // The frame size is derived from the sheet: 1024 pixels across 16 frames is described as 64.
  spr << "// " << groups << " groups (rows, group 0 at the bottom) of " << frames << " frames of "
      << sheet.width() / frames << " by " << sheet.height() / groups << " pixels\n"
      << "file_name \"" << pictureName << "\"\n"
      << "tex_wrap 0\n"
      << "tex_dynamic " << (mipmapped ? 1 : 0) << "\n"
      << "groups " << groups << "\n"
      << "frames " << frames << "\n";
  writeText(sprName, spr.str());
}

std::string readTextFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace artgen
