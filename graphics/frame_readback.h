// Reading a drawn frame back from the window's back buffer, for the tools and
// tests that save or check what the game drew.
#pragma once

#include <cstdint>
#include <vector>

// Waits for the drawing to finish and reads the rectangle of the back buffer
// (the frame drawn but not yet shown) as RGB, rows bottom first as OpenGL
// gives them.
std::vector<std::uint8_t> readBackFrame(int x, int y, int width, int height);
