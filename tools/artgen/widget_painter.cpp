/*
 * Draws the interface widgets as pictures, each function returning a new canvas. Widgets with
 * several states are vertical strips of equal bands, one per state, and bandTop decides where each
 * band lies. Buttons and arrow buttons take their colours from pillLook, draw the body with pill
 * and put a label or triangle on top; the check box and the edit box draw their own bodies. The
 * slider knob and the padlock are single pictures without bands.
 */
#include "widget_painter.h"

#include <algorithm>
#include <cmath>

#include "fonts.h"

namespace artgen {

namespace {

// The values are the band numbers handed to bandTop, so they must start at 1. The check box and
// the edit box give the same numbers other meanings.
enum ButtonState { kNormal = 1, kHover = 2, kPressed = 3, kSpare = 4 };

// top and bottom are the ends of the body's gradient and rim is its outline. A glowAlpha of 0
// selects a drop shadow instead of a halo.
struct PillLook {
  unsigned top, bottom, rim;
  double labelBrightness;
  double glowAlpha;
};

// The pressed look turns the gradient round, dark above and lighter below, so the button seems
// pushed in. Any number without a case gets the normal look.
PillLook pillLook(int state) {
  switch (state) {
    case kHover: return {0x2f86b8, 0x12456e, 0xfff0a8, 1.25, 0.45};
    case kPressed: return {0x0a1d34, 0x1a4a74, 0xd9a93a, 0.9, 0.0};
    case kSpare: return {0x4a5260, 0x2a3038, 0x8a8a8a, 0.6, 0.0};
    default: return {0x1f5c8a, 0x0c2a4a, 0xe0b04a, 1.0, 0.0};
  }
}

void pill(cairo_t* cr, double x, double y, double w, double h, const PillLook& look) {
  const double r = h / 2;
  if (look.glowAlpha > 0) {
    // Three outlines are laid from widest to narrowest, so their tints add up towards the pill. At
    // glowAlpha 0.45 the outermost reaches 4.5 pixels out with alpha 0.45 / 4 = 0.11, the
    // innermost 1.5 pixels with 0.225. The corner radius grows by the same amount to keep them
    // parallel.
    for (int i = 3; i >= 1; --i) {
      roundedRect(cr, x - i * 1.5, y - i * 1.5, w + i * 3, h + i * 3, r + i * 1.5);
      cairo_set_source_rgba(cr, 0.4, 0.95, 1.0, look.glowAlpha / (i + 1));
      cairo_fill(cr);
    }
  } else {
    // Drawn before the body, which covers all of the shadow but the part pushed out to the right
    // and below.
    roundedRect(cr, x + 1, y + 3, w, h, r);
    cairo_set_source_rgba(cr, 0, 0, 0.02, 0.5);
    cairo_fill(cr);
  }
  roundedRect(cr, x, y, w, h, r);
  cairo_pattern_t* fill = cairo_pattern_create_linear(0, y, 0, y + h);
  const Rgba top = rgb(look.top), bottom = rgb(look.bottom);
  cairo_pattern_add_color_stop_rgb(fill, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(fill, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, fill);
  // The path is kept for the rim stroke below; the context holds its own reference to the pattern,
  // so ours can be released before that.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(fill);
  setColor(cr, rgb(look.rim));
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  // Glassy highlight across the upper half.
  roundedRect(cr, x + r * 0.5, y + 3, w - r, h * 0.42, h * 0.2);
  // The pressed look is recognised by its top colour and gets a fainter highlight. This number
  // must stay equal to the kPressed top in pillLook.
  cairo_set_source_rgba(cr, 1, 1, 1, look.top == 0x0a1d34 ? 0.04 : 0.14);
  cairo_fill(cr);
}

}  // namespace

// States count from 1 at the bottom of the strip: with 4 bands of height 40, state 1 starts at 120
// and state 4 at 0. The result lies inside the canvas only for states 1 to bands.
int bandTop(int state, int bands, int bandHeight) { return (bands - state) * bandHeight; }

std::unique_ptr<Canvas> paintButton(const std::string& label, int width, int bandHeight, double fontSize) {
  auto canvas = std::make_unique<Canvas>(width, bandHeight * 4);
  cairo_t* cr = canvas->cr();
  // A tenth of the band but at least 4 pixels: 5 for a band of 50, 4 for a band of 30.
  const double margin = std::max(4.0, bandHeight * 0.1);
  for (int state = 1; state <= 4; ++state) {
    const PillLook look = pillLook(state);
    const double top = bandTop(state, 4, bandHeight);
    // Shifts the pill and its label down together while pressed.
    const double sink = state == kPressed ? 1.5 : 0;
    cairo_save(cr);
    // Keeps the halo and the shadow from spilling into the neighbouring band.
    cairo_rectangle(cr, 0, top, width, bandHeight);
    cairo_clip(cr);
    pill(cr, margin, top + margin + sink, width - 2 * margin, bandHeight - 2 * margin - 1, look);
    // Shrinks the label by half units until it fits between the rounded ends. For a width of 200
    // and a band of 50 the limit is 200 - 10 - 30 = 160. The width must exceed 2 * margin + 0.6 *
    // bandHeight, or there is no room to fit into.
    double size = fontSize;
    while (textWidth(cr, Face::Sans, size, label) > width - 2 * margin - bandHeight * 0.6) size -= 0.5;
    // cairo_text_extents measures with the font currently set, so the final size is selected
    // first.
    useFont(cr, Face::Sans, size);
    cairo_text_extents_t cap;
    cairo_text_extents(cr, "H", &cap);
    // Centres by the height of a capital H, not of the label itself, so that labels with and
    // without descenders share one baseline. A capital 14 high puts the baseline 7 below the
    // middle of the pill.
    const double baseline = top + margin + sink + (bandHeight - 2 * margin - 1) / 2.0 + cap.height / 2;
    drawGildedText(cr, Face::Sans, size, label, width / 2.0, baseline, Align::Center, look.labelBrightness);
    cairo_restore(cr);
  }
  return canvas;
}

// Uses the same four states as paintButton, with square bands. Only the sign of dir differs
// between the directions; anything but Right points left.
std::unique_ptr<Canvas> paintArrowButton(ArrowDirection direction, int size) {
  auto canvas = std::make_unique<Canvas>(size, size * 4);
  cairo_t* cr = canvas->cr();
  for (int state = 1; state <= 4; ++state) {
    const PillLook look = pillLook(state);
    const double top = bandTop(state, 4, size);
    const double sink = state == kPressed ? 1.5 : 0;
    const double m = size * 0.1;
    cairo_save(cr);
    cairo_rectangle(cr, 0, top, size, size);
    cairo_clip(cr);
    pill(cr, m, top + m + sink, size - 2 * m, size - 2 * m - 1, look);
    // The half pixel matches the pill, which is one pixel shorter than its margins allow, so the
    // triangle sits on the pill's exact centre.
    const double cx = size / 2.0, cy = top + size / 2.0 + sink - 0.5;
    const double s = size * 0.2;
    const double dir = direction == ArrowDirection::Right ? 1 : -1;
    // For a size of 40, s is 8: the tip lies 8.8 from the centre, the base 5.6 behind it and 8.8
    // above and below.
    cairo_move_to(cr, cx + dir * s * 1.1, cy);
    cairo_line_to(cr, cx - dir * s * 0.7, cy - s * 1.1);
    cairo_line_to(cr, cx - dir * s * 0.7, cy + s * 1.1);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgba(cr, 0.16, 0.09, 0.02, 1);
    cairo_set_line_width(cr, 3);
    // Stroked before the fill, which then covers the inner half of the line and leaves a dark edge
    // 1.5 pixels wide.
    cairo_stroke_preserve(cr);
    // Only the hover look has a brightness above 1, so only its gold is lightened; the spare state
    // is grey.
    const Rgba gold = state == kSpare ? rgb(0xa0a0a0) : lighter(rgb(0xffd35a), look.labelBrightness - 1 > 0 ? 0.4 : 0);
    setColor(cr, gold);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  return canvas;
}

std::unique_ptr<Canvas> paintCheckBox(int size) {
  auto canvas = std::make_unique<Canvas>(size, size * 4);
  cairo_t* cr = canvas->cr();
  for (int state = 1; state <= 4; ++state) {
    const double top = bandTop(state, 4, size);
    // State 1 is empty, 2 empty under the pointer, 3 checked, 4 checked under the pointer.
    const bool hover = state == 2 || state == 4;
    const bool checked = state >= 3;
    const double m = 2.5;
    cairo_save(cr);
    cairo_rectangle(cr, 0, top, size, size);
    cairo_clip(cr);
    if (hover) {
      roundedRect(cr, 0.5, top + 0.5, size - 1, size - 1, size * 0.25);
      cairo_set_source_rgba(cr, 0.4, 0.95, 1.0, 0.35);
      cairo_fill(cr);
    }
    roundedRect(cr, m, top + m, size - 2 * m, size - 2 * m, size * 0.2);
    // Pattern coordinates are those of the whole canvas, so the gradient must be built anew from
    // each band's top.
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, top, 0, top + size);
    cairo_pattern_add_color_stop_rgb(fill, 0, 0.01, 0.04, 0.1);
    cairo_pattern_add_color_stop_rgb(fill, 1, 0.08, 0.2, 0.34);
    cairo_set_source(cr, fill);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(fill);
    setColor(cr, hover ? rgb(0xfff0a8) : rgb(0xe0b04a));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    if (checked) {
      const double s = size;
      // The tick is given in fractions of the size: for 30 it runs from (7.2, 15.6) through (12.9,
      // 21.6) to (23.4, 7.8) within the band.
      cairo_move_to(cr, s * 0.24, top + s * 0.52);
      cairo_line_to(cr, s * 0.43, top + s * 0.72);
      cairo_line_to(cr, s * 0.78, top + s * 0.26);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_set_source_rgba(cr, 0.16, 0.09, 0.02, 1);
      cairo_set_line_width(cr, s * 0.2);
      // The same path is stroked twice, dark and wide, then gold and narrower. At size 30 that is
      // 6 and 3.6 pixels, leaving a dark edge of 1.2 on each side.
      cairo_stroke_preserve(cr);
      setColor(cr, hover ? rgb(0xfff3b0) : rgb(0xffd35a));
      cairo_set_line_width(cr, s * 0.12);
      cairo_stroke(cr);
    }
    cairo_restore(cr);
  }
  return canvas;
}

std::unique_ptr<Canvas> paintSliderKnob(int size) {
  auto canvas = std::make_unique<Canvas>(size, size);
  cairo_t* cr = canvas->cr();
  // The radius stops 2 pixels short of the edge, so the shadow, moved down by 2, just reaches the
  // bottom of the canvas.
  const double c = size / 2.0, r = size / 2.0 - 2;
  cairo_arc(cr, c + 1, c + 2, r, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
  cairo_fill(cr);
  // The inner circle is moved up and left, which makes the knob look lit from that side.
  cairo_pattern_t* body = cairo_pattern_create_radial(c - r * 0.35, c - r * 0.4, r * 0.1, c, c, r);
  cairo_pattern_add_color_stop_rgb(body, 0, 1.0, 0.97, 0.8);
  cairo_pattern_add_color_stop_rgb(body, 0.5, 0.95, 0.75, 0.28);
  cairo_pattern_add_color_stop_rgb(body, 1, 0.55, 0.36, 0.08);
  cairo_arc(cr, c, c, r, 0, 2 * M_PI);
  cairo_set_source(cr, body);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(body);
  cairo_set_source_rgba(cr, 0.25, 0.14, 0.0, 1);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  cairo_arc(cr, c, c, r * 0.42, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 0.06, 0.16, 0.3, 1);
  cairo_fill(cr);
  // Comes last, so the glow lies over the dark centre drawn just before.
  glow(cr, c, c, r * 0.4, rgb(0x5ff0f8), 0.8);
  return canvas;
}

// Two bands, unfocused at the bottom and focused above. Only the leftmost fieldWidth pixels of
// each are painted; the rest of the width is left as the new canvas has it.
std::unique_ptr<Canvas> paintEditBox(int width, int bandHeight, int fieldWidth) {
  auto canvas = std::make_unique<Canvas>(width, bandHeight * 2);
  cairo_t* cr = canvas->cr();
  for (int state = 1; state <= 2; ++state) {
    const double top = bandTop(state, 2, bandHeight);
    const bool focused = state == 2;
    const double m = 5;
    if (focused) {
      // The widest ring reaches 4.5 pixels out, within the margin of 5, so the bands need no clip
      // here. A larger ring would run into the other band.
      for (int i = 3; i >= 1; --i) {
        roundedRect(cr, m - i * 1.5, top + m - i * 1.5, fieldWidth - 2 * m + i * 3, bandHeight - 2 * m + i * 3, 10 + i);
        cairo_set_source_rgba(cr, 0.4, 0.95, 1.0, 0.22 / i);
        cairo_fill(cr);
      }
    }
    roundedRect(cr, m, top + m, fieldWidth - 2 * m, bandHeight - 2 * m, 10);
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, top, 0, top + bandHeight);
    cairo_pattern_add_color_stop_rgb(fill, 0, 0.0, 0.02, 0.07);
    cairo_pattern_add_color_stop_rgb(fill, 1, 0.05, 0.13, 0.25);
    cairo_set_source(cr, fill);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(fill);
    setColor(cr, focused ? rgb(0xfff0a8) : rgb(0xb08a38));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
  return canvas;
}

std::unique_ptr<Canvas> paintPadlock(int size) {
  auto canvas = std::make_unique<Canvas>(size, size);
  cairo_t* cr = canvas->cr();
  const double s = size;
  // A black glow serves as a soft shadow behind the lock.
  glow(cr, s / 2, s * 0.6, s * 0.5, rgb(0x000000), 0.6);
  // With y pointing down, the arc from pi to 2 pi passes over the top, from the left leg to the
  // right. The left leg is a separate piece, added after the move.
  cairo_arc(cr, s / 2, s * 0.42, s * 0.2, M_PI, 2 * M_PI);
  cairo_line_to(cr, s * 0.7, s * 0.5);
  cairo_move_to(cr, s * 0.3, s * 0.5);
  cairo_line_to(cr, s * 0.3, s * 0.42);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_source_rgba(cr, 0.1, 0.1, 0.14, 1);
  cairo_set_line_width(cr, s * 0.13);
  // The wide dark stroke stays visible as an outline round the narrower light one.
  cairo_stroke_preserve(cr);
  cairo_set_source_rgba(cr, 0.82, 0.85, 0.92, 1);
  cairo_set_line_width(cr, s * 0.08);
  cairo_stroke(cr);
  // Painted after the shackle to hide the ends of its legs: at size 100 they reach down to 50 and
  // the body starts at 46.
  roundedRect(cr, s * 0.2, s * 0.46, s * 0.6, s * 0.44, s * 0.08);
  cairo_pattern_t* body = cairo_pattern_create_linear(0, s * 0.46, 0, s * 0.9);
  cairo_pattern_add_color_stop_rgb(body, 0, 1.0, 0.9, 0.5);
  cairo_pattern_add_color_stop_rgb(body, 1, 0.7, 0.45, 0.08);
  cairo_set_source(cr, body);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(body);
  cairo_set_source_rgba(cr, 0.25, 0.14, 0.0, 1);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_arc(cr, s / 2, s * 0.63, s * 0.06, 0, 2 * M_PI);
  // Starts a new piece, so no line joins the rim of the hole to the slot.
  cairo_move_to(cr, s / 2, s * 0.63);
  cairo_line_to(cr, s / 2, s * 0.78);
  cairo_set_source_rgba(cr, 0.25, 0.14, 0.0, 1);
  cairo_set_line_width(cr, s * 0.05);
  // The stroke gives the slot its width, as a bare line has no area to fill; the fill then closes
  // the round hole.
  cairo_stroke_preserve(cr);
  cairo_fill(cr);
  return canvas;
}

}  // namespace artgen
