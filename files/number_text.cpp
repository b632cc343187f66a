/*
 * Reads a number from the front of a string: both readers skip white space, take one optional sign
 * and demand a digit (or, for floats, a point and a digit) before converting. Text after the
 * number is ignored, so "12abc" gives 12. The output is written only on success, so a caller may
 * preload it with its default.
 */
#include "files/number_text.h"

#include <charconv>
#include <climits>
#include <cmath>

namespace NumberText {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

size_t skipSpace(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && isSpace(text[i])) ++i;
    return i;
}

}  // namespace

bool readInt(const std::string& text, int& value) {
    size_t i = skipSpace(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i >= text.size() || !isDigit(text[i])) return false;
    long long magnitude = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        // Growth stops once the magnitude passes 2147483648, so a long run of digits cannot
        // overflow; at most it reaches 21474836489, still outside the int range and clamped below.
        if (magnitude <= static_cast<long long>(INT_MAX) + 1) magnitude = magnitude * 10 + (text[i] - '0');
    }
    const long long signedValue = negative ? -magnitude : magnitude;
    if (signedValue > INT_MAX) value = INT_MAX;
    else if (signedValue < INT_MIN) value = INT_MIN;
    else value = static_cast<int>(signedValue);
    return true;
}

bool readFloat(const std::string& text, float& value) {
    size_t i = skipSpace(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // A number starts with a digit, or with a point followed by one.
    const bool startsWithDigit = i < text.size() && isDigit(text[i]);
    const bool startsWithPoint = i + 1 < text.size() && text[i] == '.' && isDigit(text[i + 1]);
    if (!startsWithDigit && !startsWithPoint) return false;
    float parsed = 0.0f;
    // The sign is consumed beforehand because from_chars accepts no leading plus.
    const char* begin = text.data() + i;
    const auto result = std::from_chars(begin, text.data() + text.size(), parsed, std::chars_format::general);
    if (result.ec != std::errc() || !std::isfinite(parsed)) return false;
    value = negative ? -parsed : parsed;
    return true;
}

}  // namespace NumberText
