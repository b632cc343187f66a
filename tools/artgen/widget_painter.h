#pragma once
// Interface widgets as band pictures: buttons and the check box hold four
// bands (state 1 at the bottom up to state 4 at the top), the edit box two.
#include <memory>
#include <string>

#include "canvas.h"

namespace artgen {

enum class ArrowDirection { Left, Right };

// A labelled pill button, width by 4 * bandHeight.
std::unique_ptr<Canvas> paintButton(const std::string& label, int width, int bandHeight, double fontSize);
// A round button with an arrow, size by 4 * size.
std::unique_ptr<Canvas> paintArrowButton(ArrowDirection direction, int size);
std::unique_ptr<Canvas> paintCheckBox(int size);
std::unique_ptr<Canvas> paintSliderKnob(int size);
// Two bands of width by bandHeight; the field itself spans fieldWidth from the left.
std::unique_ptr<Canvas> paintEditBox(int width, int bandHeight, int fieldWidth);
std::unique_ptr<Canvas> paintPadlock(int size);

// Top edge (in canvas rows) of the band a widget shows in state k (1-based).
int bandTop(int state, int bands, int bandHeight);

}  // namespace artgen
