/*
 * Copies a rectangle of the back buffer into a tightly packed vector.
 */
#include "graphics/frame_readback.h"

#include <GL/gl.h>

#include <cstddef>

std::vector<std::uint8_t> readBackFrame(int x, int y, int width, int height) {
    glFinish();
    std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    glReadBuffer(GL_BACK);
    // With the default alignment of 4, rows of 15 bytes would take 16 and overrun the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}
