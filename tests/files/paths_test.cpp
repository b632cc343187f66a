#include "files/paths.h"

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(PathsTest, RelativeNamesAreResolvedAgainstTheRoot) {
    struct Case {
        std::string root;
        std::string name;
        std::string expected;
    };
    const Case cases[] = {
        {"", "data/dx.cfg", "data/dx.cfg"},
        {"/opt/velmora", "levels/level007.txt", "/opt/velmora/levels/level007.txt"},
        {"/opt/velmora/", "game.log", "/opt/velmora/game.log"},
        {"/opt/velmora///", "game.log", "/opt/velmora/game.log"},
        {"/", "data/saved.dat", "/data/saved.dat"},
        {"build/game", "mui/font.tga", "build/game/mui/font.tga"},
        {"/opt/velmora", "/tmp/absolute.txt", "/tmp/absolute.txt"},
        {"/opt/velmora", "", ""},
    };
    for (const Case& c : cases) {
        Paths::setRootDirectory(c.root);
        EXPECT_EQ(Paths::resolvePath(c.name), c.expected) << "root '" << c.root << "' name '" << c.name << "'";
    }
    Paths::setRootDirectory("");
    EXPECT_EQ(Paths::rootDirectory(), "");
}

}  // namespace
