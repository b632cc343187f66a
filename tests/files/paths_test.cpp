/*
 * Checks how relative names become file paths, first against the root directory alone and then
 * with a separate folder for one kind of written file. Both settings are static state shared by
 * the whole process, so the tests set them before a lookup and put the empty values back at the
 * end.
 */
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
    // A run of trailing slashes on the root counts as one separator: "/opt/velmora///" and
    // "game.log" give "/opt/velmora/game.log". A name that is absolute or empty comes back without
    // the root.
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

TEST(PathsTest, WrittenFilesGoToTheirKindsFolderOrBesideTheData) {
    using Paths::Written;
    struct Case {
        std::string root;
        std::string settingsFolder;
        Written kind;
        std::string name;
        std::string expected;
    };
    // In the third case "data/dx.cfg" loses its "data/" part and the root plays no role in the
    // result.
    const Case cases[] = {
        // Without folders of their own, written files stay under the root as before.
        {"", "", Written::Settings, "data/dx.cfg", "data/dx.cfg"},
        {"/opt/velmora", "", Written::Progress, "data/saved.dat", "/opt/velmora/data/saved.dat"},
        // With one, the file keeps only its base name there; other kinds are untouched.
        {"/usr/share/velmora", "/home/ann/.config/velmora/", Written::Settings, "data/dx.cfg",
         "/home/ann/.config/velmora/dx.cfg"},
        {"/usr/share/velmora", "/home/ann/.config/velmora", Written::Log, "game.log", "/usr/share/velmora/game.log"},
    };
    for (const Case& c : cases) {
        Paths::setRootDirectory(c.root);
        Paths::setWrittenFolder(Written::Settings, c.settingsFolder);
        EXPECT_EQ(Paths::writtenPath(c.kind, c.name), c.expected) << c.name << " with folder '" << c.settingsFolder << "'";
    }
    Paths::setWrittenFolder(Written::Settings, "");
    Paths::setRootDirectory("");
}

}  // namespace
