// The desktop's depth as the texture code reads it: how many bits a pixel of
// the desktop takes in memory, so that the usual X desktop (depth 24, four
// bytes a pixel) gives full 8-bit textures and only a genuinely shallower
// desktop gives the other storage.
#include <gtest/gtest.h>

#include <SDL.h>

#include "app/platform/platform_window.h"

namespace {

struct DepthCase {
    const char* name;
    Uint32 format;
    int bits;
};

TEST(DesktopDepth, CountsTheBitsAPixelTakesInMemory) {
    const DepthCase cases[] = {
        {"depth 24 in four bytes (the usual X desktop)", SDL_PIXELFORMAT_RGB888, 32},
        {"32 bits with alpha", SDL_PIXELFORMAT_ARGB8888, 32},
        {"ten bits a channel", SDL_PIXELFORMAT_ARGB2101010, 32},
        {"24 bits packed in three bytes", SDL_PIXELFORMAT_RGB24, 24},
        {"16 bits", SDL_PIXELFORMAT_RGB565, 16},
        {"15 bits in two bytes", SDL_PIXELFORMAT_RGB555, 16},
        {"8-bit palette", SDL_PIXELFORMAT_INDEX8, 8},
    };
    for (const DepthCase& c : cases) {
        EXPECT_EQ(CPlatformWindow::storedBitsPerPixel(c.format), c.bits) << c.name;
    }
}

}  // namespace
