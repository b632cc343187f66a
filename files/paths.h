// Where the game's files live.
//
// Read-only data: a file asked for by name ("mui/font.tga") is looked up first
// in the resource pack "data/data.pk" and then as a loose file; both the pack
// and the loose files are found through resolvePath, against the data root
// (setRootDirectory). Start-up picks that root (see app/startup/data_locations.h): the
// folder given on the command line or in VELMORA_DATA_DIR, else the program's
// own folder when the data tree lies beside it (a build or unpacked copy),
// else the installed data folder. The default root is the working directory,
// which is what tests that drive the program from inside rely on.
//
// Written files ("data/dx.cfg", "data/saved.dat", "data/top7.tbl", "game.log")
// go through writtenPath. Each kind of written file can be given a folder of
// its own (an installed copy uses the XDG base directories); a kind without
// one keeps its relative name under the data root, beside the data.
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

// The kinds of file the game writes, by where a desktop keeps them.
enum class Written {
    Settings,  // "data/dx.cfg"
    Progress,  // the kept game and the score table
    Log,       // "game.log"
};

// Gives a kind of written file its own folder ("" takes it back to the data
// root). Files of that kind are then kept there under their base name.
void setWrittenFolder(Written kind, const std::string& folder);
const std::string& writtenFolder(Written kind);

// The path to read and write a written file at: "<folder>/<base name>" when
// its kind has a folder, else resolvePath(name).
std::string writtenPath(Written kind, const std::string& name);

}  // namespace Paths
