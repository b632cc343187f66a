/*
 * Builds the paths to open from one data root and an optional folder for each kind of written
 * file. The setters store both without trailing slashes, and an empty string means not set. A kind
 * without a folder falls back to the root, and without a root names pass through unchanged.
 */
#include "files/paths.h"

#include <array>

namespace Paths {
namespace {
std::string withoutTrailingSlashes(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

// folder must not be empty, since back() needs a character; both callers check that first.
std::string join(const std::string& folder, const std::string& name) {
    // Only the file system root keeps its trailing slash.
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string& rootStorage() {
    static std::string root;
    return root;
}

// Must match the number of Written enumerators, whose values index the array directly.
constexpr size_t kWrittenKinds = 3;
std::array<std::string, kWrittenKinds>& writtenFolders() {
    static std::array<std::string, kWrittenKinds> folders;
    return folders;
}
}  // namespace

void setRootDirectory(const std::string& directory) { rootStorage() = withoutTrailingSlashes(directory); }

const std::string& rootDirectory() { return rootStorage(); }

std::string resolvePath(const std::string& relativeName) {
    const std::string& root = rootStorage();
    if (root.empty() || relativeName.empty() || relativeName[0] == '/') return relativeName;
    return join(root, relativeName);
}

void setWrittenFolder(Written kind, const std::string& folder) {
    writtenFolders()[static_cast<size_t>(kind)] = withoutTrailingSlashes(folder);
}

const std::string& writtenFolder(Written kind) { return writtenFolders()[static_cast<size_t>(kind)]; }

std::string writtenPath(Written kind, const std::string& name) {
    const std::string& folder = writtenFolder(kind);
    if (folder.empty() || name.empty()) return resolvePath(name);
    // With the folder "/cfg", "data/dx.cfg" becomes "/cfg/dx.cfg".
    const size_t slash = name.find_last_of('/');
    return join(folder, slash == std::string::npos ? name : name.substr(slash + 1));
}

}  // namespace Paths
