#pragma once
// What every part of the generator shares: where the text sources are, the
// output tree, the game font (for room the game's texts need) and the window
// layouts the backgrounds are drawn around.
#include <string>

#include "data_tree.h"
#include "game_font.h"
#include "layout.h"

namespace artgen {

struct ArtContext {
  std::string sourceDir;  // assets/art
  DataTree tree;
  GameFont font;

  // A window description file from assets/art/layouts, read as the game reads it.
  Layout layout(const std::string& fileName) const;
  std::string source(const std::string& relative) const;
};

// The makers, one per group of files; each writes its files into the tree.
void makeFont(const ArtContext& ctx);
void makeBalls(const ArtContext& ctx);
void makeBoardArt(const ArtContext& ctx);
void makeGameScreenArt(const ArtContext& ctx);
void makeWidgets(const ArtContext& ctx);
void makeWindows(const ArtContext& ctx);
void makeCreatures(const ArtContext& ctx);
void makeHints(const ArtContext& ctx);
void makeHelp(const ArtContext& ctx);
void makeTextFiles(const ArtContext& ctx);

}  // namespace artgen
