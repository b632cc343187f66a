// The interface pictures named by mui/resourses.txt (buttons, check box,
// slider knob, edit box), the lock picture of the level choice, and the game
// screen's main-menu button.
#include "art_context.h"
#include "widget_painter.h"

namespace artgen {

namespace {

// With four stacked bands a labelled button picture is 256 wide and 4 * 64 = 256 high. The window
// backgrounds repeat the 256 by 64 band size, so change both together.
constexpr int kButtonWidth = 256;
constexpr int kButtonBand = 64;
constexpr double kButtonLabelSize = 23;

struct LabelledButton {
  const char* file;
  const char* label;
};

// The loop in makeWidgets paints one picture for each row here, all at the same size, so the
// longest label has to fit 256 pixels at size 23.
constexpr LabelledButton kButtons[] = {
    {"mui/btn_new_game.tga", "NEW GAME"},   {"mui/btn_quit.tga", "QUIT"},
    {"mui/btn_help.tga", "HELP"},           {"mui/btn_top7.tga", "TOP SEVEN"},
    {"mui/btn_options.tga", "OPTIONS"},     {"mui/btn_back.tga", "BACK"},
    {"mui/btn_cancel.tga", "CANCEL"},       {"mui/btn_ok.tga", "OK"},
    {"mui/btn_start.tga", "START"},         {"mui/btn_continue.tga", "CONTINUE SAVED GAME"},
    {"mui/btn_start_new.tga", "START NEW GAME"},
};

}  // namespace

void makeWidgets(const ArtContext& ctx) {
  for (const LabelledButton& button : kButtons) {
    ctx.tree.writePicture(*paintButton(button.label, kButtonWidth, kButtonBand, kButtonLabelSize), button.file);
  }
  // A size of 64 gives a picture 64 wide and 256 high.
  ctx.tree.writePicture(*paintArrowButton(ArrowDirection::Right, 64), "mui/btn_next.tga");
  ctx.tree.writePicture(*paintArrowButton(ArrowDirection::Left, 64), "mui/btn_prev.tga");
  ctx.tree.writePicture(*paintCheckBox(32), "mui/check_box.tga");
  ctx.tree.writePicture(*paintSliderKnob(32), "mui/slider_knob.tga");
  // The field fills 440 of the 512 columns, and two bands make the picture 128 high.
  ctx.tree.writePicture(*paintEditBox(512, 64, 440), "mui/edit_box.tga");
  ctx.tree.writePicture(*paintPadlock(64), "mui/locked.tga");
  // The two game-screen buttons are half size: 128 wide, four bands of 32.
  ctx.tree.writePicture(*paintButton("MENU", 128, 32, 15), "dat/maun_menu_btn.tga");
  ctx.tree.writePicture(*paintButton("UNDO", 128, 32, 15), "dat/undo_btn.tga");
}

}  // namespace artgen
