// The two small value types every layer passes around: a position of four
// single-precision reals in logical units (y grows downwards) and an RGBA colour
// with components from 0 to 1.
#pragma once

#include <cmath>

struct Vec4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
};

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
};

// (dx, dy) scaled to length 1 in the plane of the screen; no offset stays no
// direction.
inline Vec4 planeDirection(float dx, float dy) {
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length > 0.0f) {
        dx /= length;
        dy /= length;
    }
    return Vec4{dx, dy, 0.0f, 0.0f};
}
