#include "files/paths.h"

namespace Paths {
namespace {
std::string& rootStorage() {
    static std::string root;
    return root;
}
}  // namespace

void setRootDirectory(const std::string& directory) {
    std::string root = directory;
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    rootStorage() = root;
}

const std::string& rootDirectory() { return rootStorage(); }

std::string resolvePath(const std::string& relativeName) {
    const std::string& root = rootStorage();
    if (root.empty() || relativeName.empty() || relativeName[0] == '/') return relativeName;
    // Only the file system root keeps its trailing slash.
    return root.back() == '/' ? root + relativeName : root + "/" + relativeName;
}

}  // namespace Paths
