#pragma once
// The output data tree: file paths below its root (folders made on demand),
// text files, pictures and the ".spr" descriptions of sheet sprites.
#include <string>

#include "canvas.h"

namespace artgen {

class DataTree {
 public:
  explicit DataTree(std::string root);

  // Absolute path of a tree-relative name such as "dat/skin01.spr"; makes its folder.
  std::string path(const std::string& relative) const;
  void writeText(const std::string& relative, const std::string& text) const;
  void writePicture(const Canvas& canvas, const std::string& relative) const;
  // A sheet sprite: the picture and its description with the five keys the game reads.
  void writeSheetSprite(const std::string& sprName, const Canvas& sheet, const std::string& pictureName,
                        int groups, int frames, bool mipmapped) const;
  const std::string& root() const { return m_root; }

 private:
  std::string m_root;
};

std::string readTextFile(const std::string& path);

}  // namespace artgen
