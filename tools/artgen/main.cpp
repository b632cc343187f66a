// velmora-artgen: draws the game's art, font picture and interface files.
//   velmora-artgen <assets/art folder> <runtime folder>
//       writes dat/ and mui/ below the runtime folder
//   velmora-artgen --contact-sheet <runtime folder> <out.png>
//       lays every generated picture and sprite sheet out on one page
//   velmora-artgen --icons <folder> <application id>
//       draws the desktop icons into <folder>/hicolor/...
#include <cstdio>
#include <exception>
#include <string>

#include "art_context.h"
#include "contact_sheet.h"
#include "emblem.h"

namespace artgen {

Layout ArtContext::layout(const std::string& fileName) const {
  return Layout::parse(readTextFile(source("layouts/" + fileName)));
}

std::string ArtContext::source(const std::string& relative) const { return sourceDir + "/" + relative; }

}  // namespace artgen

int main(int argc, char** argv) {
  try {
    if (argc == 4 && std::string(argv[1]) == "--contact-sheet") {
      artgen::writeContactSheet(argv[2], argv[3]);
      return 0;
    }
    if (argc == 4 && std::string(argv[1]) == "--icons") {
      artgen::writeIcons(argv[2], argv[3]);
      return 0;
    }
    if (argc != 3) {
      std::fprintf(stderr, "usage: %s <assets/art folder> <runtime folder>\n"
                           "       %s --contact-sheet <runtime folder> <out.png>\n"
                           "       %s --icons <folder> <application id>\n", argv[0], argv[0], argv[0]);
      return 2;
    }
    const artgen::ArtContext ctx{argv[1], artgen::DataTree(argv[2]), artgen::GameFont()};
    artgen::makeFont(ctx);
    artgen::makeTextFiles(ctx);
    artgen::makeBalls(ctx);
    artgen::makeBoardArt(ctx);
    artgen::makeGameScreenArt(ctx);
    artgen::makeWidgets(ctx);
    artgen::makeWindows(ctx);
    artgen::makeCreatures(ctx);
    artgen::makeHints(ctx);
    artgen::makeHelp(ctx);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "velmora-artgen: %s\n", e.what());
    return 1;
  }
}
