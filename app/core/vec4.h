// The two small value types every layer passes around: a position of four
// single-precision reals in logical units (y grows downwards) and an RGBA colour
// with components from 0 to 1.
#pragma once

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
