// Where a started program finds its data and keeps what it writes.
//
// Data, in this order: the folder named by --data-dir, else by the variable
// VELMORA_DATA_DIR; else the program's own folder when the data tree lies
// beside it (a build folder or an unpacked copy); else the installed data
// folder, found relative to the program ("../share/velmora" from "bin/"), so
// that a whole prefix can be moved. A named folder that holds no data is an
// error, not a reason to look elsewhere: the player asked for it.
//
// Written files: a copy run from the folder that holds its data keeps its
// settings, kept game, score table and log beside the data as it always has
// (tests and side-by-side checkouts rely on that). Every other copy keeps them
// in the XDG base directories: settings in $XDG_CONFIG_HOME/velmora, the kept
// game and the score table in $XDG_DATA_HOME/velmora, the log in
// $XDG_STATE_HOME/velmora, with the XDG defaults under $HOME when a variable is
// unset, empty or not absolute. Nothing is ever written into an installed
// prefix or the working folder.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace DataLocations {

// Reads an environment variable; null when it is unset.
using GetEnv = std::function<const char*(const char*)>;

// What the search is given: the running program's folder, the command line's
// --data-dir (empty when not given) and the environment.
struct Inputs {
    std::string programFolder;
    std::string dataOption;
    GetEnv getenv;
};

enum class Source { Option, Variable, BesideProgram, Installed, NotFound };

struct DataChoice {
    Source source = Source::NotFound;
    std::string dataFolder;             // where the data is; empty when not found
    std::vector<std::string> searched;  // every folder looked at, in order
};

// The folders of the three kinds of written file. Empty when there is no home.
struct WrittenFolders {
    std::string settings;
    std::string progress;
    std::string log;
};

// Whether the folder holds the data tree: the pack "data/data.pk" or the
// loose interface folder "mui/".
bool holdsData(const std::string& folder);

// The search described above; holds decides what counts as data (tests pass
// their own).
DataChoice findData(const Inputs& inputs, const std::function<bool(const std::string&)>& holds = &holdsData);

// Whether written files stay beside the data for this choice.
bool writesBesideData(const DataChoice& choice);

// The XDG folders for the three kinds of written file.
WrittenFolders xdgFolders(const GetEnv& getenv);

// Creates the folder and every missing folder above it with mode 0700.
// False with why when it cannot; true when it exists already.
bool makeFolders(const std::string& path, std::string* why = nullptr);

// The folder of the running executable, from /proc; empty when unknown.
std::string runningProgramFolder();

// The player-facing text for data that could not be found.
std::string notFoundMessage(const DataChoice& choice);

}  // namespace DataLocations
