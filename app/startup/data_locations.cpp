/*
 * Finds the data folder and works out where written files go. findData tests the candidates in
 * order and notes each in a DataChoice; writesBesideData and notFoundMessage work from that
 * record. xdgFolders only computes paths, so makeFolders has to create them before anything is
 * written there. The environment is read through the GetEnv passed in, and no state is kept
 * between calls.
 */
#include "app/startup/data_locations.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "build_settings.h"

namespace fs = std::filesystem;

namespace DataLocations {
namespace {

constexpr const char* kDataVariable = "VELMORA_DATA_DIR";
constexpr const char* kFolderName = "velmora";

std::string absoluteClean(const std::string& folder) {
    std::error_code error;
    // The error_code form does not throw; on failure the folder is used as given. Nothing here
    // requires the folder to exist.
    fs::path path = fs::absolute(folder, error);
    if (error) path = folder;
    path = path.lexically_normal();
    // "/srv/velmora/" and "/srv/velmora" are one folder.
    if (!path.has_filename() && path.has_parent_path() && path != path.root_path()) path = path.parent_path();
    return path.string();
}

// The XDG rule: a variable counts only when it is set to an absolute path.
std::string baseFolder(const GetEnv& getenv, const char* variable, const char* underHome) {
    // An empty std::function would throw when called, so it is treated as an unset variable.
    const char* value = getenv ? getenv(variable) : nullptr;
    if (value != nullptr && value[0] == '/') return value;
    const char* home = getenv ? getenv("HOME") : nullptr;
    if (home == nullptr || home[0] != '/') return "";
    return (fs::path(home) / underHome).string();
}

std::string ownFolder(const std::string& base) {
    // An empty base must stay empty: joined with the name it would become a relative folder under
    // the working folder.
    return base.empty() ? "" : (fs::path(base) / kFolderName).lexically_normal().string();
}

}  // namespace

bool holdsData(const std::string& folder) {
    // An empty folder would make the paths below relative and so test the working folder.
    if (folder.empty()) return false;
    std::error_code error;
    return fs::is_regular_file(fs::path(folder) / "data" / "data.pk", error) ||
           fs::is_directory(fs::path(folder) / "mui", error);
}

DataChoice findData(const Inputs& inputs, const std::function<bool(const std::string&)>& holds) {
    DataChoice choice;
    auto tryFolder = [&](const std::string& folder, Source source) {
        const std::string clean = absoluteClean(folder);
        // Noted before the test, so that notFoundMessage can also list the folders that failed.
        choice.searched.push_back(clean);
        if (!holds(clean)) return false;
        choice.source = source;
        choice.dataFolder = clean;
        return true;
    };

    // A folder the player named is the only place looked at.
    if (!inputs.dataOption.empty()) {
        tryFolder(inputs.dataOption, Source::Option);
        // Returned whether or not the folder held data; if not, source is still NotFound and
        // dataFolder empty.
        return choice;
    }
    const char* variable = inputs.getenv ? inputs.getenv(kDataVariable) : nullptr;
    if (variable != nullptr && variable[0] != '\0') {
        tryFolder(variable, Source::Variable);
        return choice;
    }
    if (inputs.programFolder.empty()) return choice;
    if (tryFolder(inputs.programFolder, Source::BesideProgram)) return choice;
    // If the relative path is "../share/velmora", "/usr/bin" leads to "/usr/share/velmora" once
    // absoluteClean has folded the dots.
    tryFolder((fs::path(inputs.programFolder) / BuildSettings::kInstalledDataFromProgram).string(),
              Source::Installed);
    return choice;
}

// A folder named by option or variable does not count, even if it is the program's own.
bool writesBesideData(const DataChoice& choice) { return choice.source == Source::BesideProgram; }

WrittenFolders xdgFolders(const GetEnv& getenv) {
    WrittenFolders folders;
    folders.settings = ownFolder(baseFolder(getenv, "XDG_CONFIG_HOME", ".config"));
    folders.progress = ownFolder(baseFolder(getenv, "XDG_DATA_HOME", ".local/share"));
    folders.log = ownFolder(baseFolder(getenv, "XDG_STATE_HOME", ".local/state"));
    return folders;
}

bool makeFolders(const std::string& path, std::string* why) {
    if (path.empty()) {
        if (why) *why = "no folder";
        return false;
    }
    std::string partial;
    const fs::path target = fs::path(path).lexically_normal();
    for (const fs::path& part : target) {
        // Grows from the top down, since mkdir makes one level at a time: "/a/b" is tried as "/a",
        // then "/a/b".
        partial = (fs::path(partial) / part).string();
        if (part == "/" || part.empty()) continue;
        if (::mkdir(partial.c_str(), 0700) == 0 || errno == EEXIST) continue;
        if (why) *why = partial + ": " + std::strerror(errno);
        return false;
    }
    std::error_code error;
    // EEXIST is also reported for a plain file of that name, so the target itself is checked here.
    if (fs::is_directory(target, error)) return true;
    if (why) *why = path + ": not a folder";
    return false;
}

std::string runningProgramFolder() {
    std::error_code error;
    // The link names the executable itself, so starting the program through a symbolic link
    // elsewhere still finds its real folder.
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error) return "";
    return program.parent_path().string();
}

std::string notFoundMessage(const DataChoice& choice) {
    std::string text = "Velmora cannot find its data (the folder that holds \"data/data.pk\").\nLooked in:";
    for (const std::string& folder : choice.searched) text += "\n  " + folder;
    // Nothing was searched only when no folder was named and the program's folder was empty.
    if (choice.searched.empty()) text += " nowhere (the program's own folder is unknown)";
    text += "\nReinstall the game, or name the data folder with --data-dir or VELMORA_DATA_DIR.";
    return text;
}

}  // namespace DataLocations
