// The interface's text files (window layouts, the resource list, the hint
// list) go into the tree as written in assets/art; the font picture is drawn.
#include "art_context.h"

namespace artgen {

namespace {

struct TextFile {
  const char* source;
  const char* target;
};

constexpr TextFile kTextFiles[] = {
    {"resourses.txt", "mui/resourses.txt"},
    {"layouts/main_wnd.txt", "mui/main_wnd.txt"},
    {"layouts/options_wnd.txt", "mui/options_wnd.txt"},
    {"layouts/top_wnd.txt", "mui/top_wnd.txt"},
    {"layouts/continue_dlg.txt", "mui/continue_dlg.txt"},
    {"layouts/entername_dlg.txt", "mui/entername_dlg.txt"},
    {"layouts/custom_wnd.txt", "mui/custom_wnd.txt"},
    {"layouts/help_wnd.txt", "mui/help_wnd.txt"},
    {"layouts/bonuses_buttons.txt", "dat/bonuses_buttons.txt"},
    {"hints.xml", "dat/hints/hints.xml"},
};

}  // namespace

void makeTextFiles(const ArtContext& ctx) {
  for (const TextFile& file : kTextFiles) {
    ctx.tree.writeText(file.target, readTextFile(ctx.source(file.source)));
  }
}

void makeFont(const ArtContext& ctx) { ctx.tree.writePicture(ctx.font.picture(), "mui/font.tga"); }

}  // namespace artgen
