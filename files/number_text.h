// Reading a number from the start of a text value, the way the game's files
// expect: leading white space skipped, an optional sign, then digits. A value
// that does not start with a number is reported as such, so callers can fall
// back to their default instead of guessing.
#pragma once

#include <string>

namespace NumberText {

// Decimal integer; out-of-range values are clamped to the int range.
bool readInt(const std::string& text, int& value);

// Decimal floating-point number ("12", "-0.5", ".5", "1e3"); infinities, NaN
// and values beyond the float range are not numbers here.
bool readFloat(const std::string& text, float& value);

}  // namespace NumberText
