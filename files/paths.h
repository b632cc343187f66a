// Where the game's files live.
//
// Search order for data: a file asked for by name ("mui/font.tga") is looked
// up first in the resource pack "data/data.pk" and then as a loose file; both
// the pack and the loose files are found through resolvePath below. Files the
// game writes ("data/dx.cfg", "data/saved.dat", "data/top7.tbl", "game.log")
// go through resolvePath as well, so moving all of them is one call to
// setRootDirectory. The default root is the working directory.
#pragma once

#include <string>

namespace Paths {

// Sets the folder that relative names are resolved against; "" means the
// working directory.
void setRootDirectory(const std::string& directory);
const std::string& rootDirectory();

// Turns a relative name such as "levels/level007.txt" into the path to open.
// Absolute names are returned unchanged.
std::string resolvePath(const std::string& relativeName);

}  // namespace Paths
