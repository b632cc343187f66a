#include <gtest/gtest.h>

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
