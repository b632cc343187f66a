#include <gtest/gtest.h>

#include "app/application.h"
#include "app/startup/program.h"

namespace {

TEST(StartupRules, AWindowMostlyOffTheDesktopStartsAtHalfItsCorner) {
    struct Case {
        CPoint corner;
        CPoint size;
        CPoint desktop;
        CPoint expected;
    };
    const Case cases[] = {
        {{1500, 100}, {800, 600}, {1280, 1024}, {750, 100}},  // 1280 <= 1500 + 400
        {{100, 900}, {800, 600}, {1280, 1024}, {100, 450}},   // 1024 <= 900 + 300
        {{879, 723}, {800, 600}, {1280, 1024}, {879, 723}},   // both edges just stay
        {{880, 724}, {800, 600}, {1280, 1024}, {440, 362}},   // equal counts as off
        {{0, 0}, {800, 600}, {1024, 768}, {0, 0}},
        {{300, 200}, {801, 601}, {700, 500}, {150, 100}},     // integer halving of the size
    };
    for (const Case& c : cases) {
        const CPoint kept = CProgram::keepOnScreen(c.corner, c.size, c.desktop);
        EXPECT_EQ(kept.x, c.expected.x) << c.corner.x << "," << c.corner.y;
        EXPECT_EQ(kept.y, c.expected.y) << c.corner.x << "," << c.corner.y;
    }
}

TEST(StartupRules, AFirstStartGetsTheLargestLogicalShapedWindowThatFitsComfortably) {
    struct Case {
        CPoint desktop;
        CPoint expected;
    };
    const Case cases[] = {
        {{1024, 768}, {800, 600}},    // three quarters is smaller: the logical size
        {{1920, 1080}, {1080, 810}},  // wide desktop: the height decides
        {{3840, 2160}, {2160, 1620}},
        {{1280, 1024}, {960, 720}},   // tall desktop: the width decides
        {{2560, 1600}, {1600, 1200}},
        {{800, 600}, {800, 600}},     // exactly the logical size
        {{640, 480}, {480, 360}},     // smaller than the logical size: stays on it
        {{0, 0}, {800, 600}},         // no desktop known
    };
    for (const Case& c : cases) {
        const CPoint size = CProgram::firstWindowSize(c.desktop, {800, 600});
        EXPECT_EQ(size.x, c.expected.x) << c.desktop.x << "x" << c.desktop.y;
        EXPECT_EQ(size.y, c.expected.y) << c.desktop.x << "x" << c.desktop.y;
    }
}

TEST(StartupRules, AWindowOfAnotherShapeDrawsTheLargestLogicalShapedSurfaceInside) {
    struct Case {
        CPoint client;
        CPoint surface;
    };
    const Case cases[] = {
        {{800, 600}, {800, 600}},
        {{1280, 960}, {1280, 960}},  // same shape: no bars
        {{1600, 900}, {1200, 900}},  // wider: bars left and right
        {{800, 900}, {800, 600}},    // taller: bars above and below
        {{1001, 750}, {1000, 750}},  // rounds down to fit
    };
    for (const Case& c : cases) {
        const CPoint surface = CApplication::surfaceSizeFor(c.client.x, c.client.y, 800, 600);
        EXPECT_EQ(surface.x, c.surface.x) << c.client.x << "x" << c.client.y;
        EXPECT_EQ(surface.y, c.surface.y) << c.client.x << "x" << c.client.y;
    }
}

TEST(StartupRules, TheRequiredExtensionMustBeNamedAsAWholeWord) {
    const char* name = "GL_ARB_multitexture";
    EXPECT_TRUE(CProgram::hasExtension("GL_ARB_multitexture", name));
    EXPECT_TRUE(CProgram::hasExtension("GL_EXT_bgra GL_ARB_multitexture GL_EXT_abgr", name));
    EXPECT_TRUE(CProgram::hasExtension("GL_ARB_multitexture_x GL_ARB_multitexture", name));
    EXPECT_FALSE(CProgram::hasExtension("GL_ARB_multitexture_x GL_EXT_abgr", name));
    EXPECT_FALSE(CProgram::hasExtension("XGL_ARB_multitexture", name));
    EXPECT_FALSE(CProgram::hasExtension("", name));
    EXPECT_FALSE(CProgram::hasExtension(nullptr, name));
}

}  // namespace
