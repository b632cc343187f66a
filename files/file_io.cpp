#include "files/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace FileIo {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

bool writeAll(int fd, const std::string& bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

constexpr const char kTemporarySuffix[] = ".XXXXXX";
constexpr size_t kTemporaryLetters = 6;

BeforeRenameHook g_beforeRename = nullptr;

void setWhy(std::string* why, int error) {
    if (why != nullptr) *why = error == ENOENT ? kMissing : std::strerror(error);
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Makes the rename itself durable; a folder that cannot be synced (some file
// systems refuse) does not make the save fail, the data is already on disk.
void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string baseNameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool isTemporaryLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// "<name>.XXXXXX" as mkstemp fills it in for a save of <name>.
bool isTemporaryOf(const std::string& entry, const std::string& baseName) {
    if (entry.size() != baseName.size() + 1 + kTemporaryLetters) return false;
    if (entry.compare(0, baseName.size(), baseName) != 0 || entry[baseName.size()] != '.') return false;
    for (size_t i = baseName.size() + 1; i < entry.size(); ++i) {
        if (!isTemporaryLetter(entry[i])) return false;
    }
    return true;
}

// A save killed between writing its temporary file and the rename leaves the
// temporary file behind; the next save that succeeds clears them away, so
// they cannot pile up over many crashed runs.
void removeLeftoverTemporaries(const std::string& path) {
    const std::string folder = folderOf(path);
    const std::string baseName = baseNameOf(path);
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    std::vector<std::string> leftovers;
    while (const dirent* entry = ::readdir(dir)) {
        if (isTemporaryOf(entry->d_name, baseName)) leftovers.push_back(folder + "/" + entry->d_name);
    }
    ::closedir(dir);
    for (const std::string& leftover : leftovers) {
        struct stat info {};
        if (::lstat(leftover.c_str(), &info) == 0 && S_ISREG(info.st_mode)) ::unlink(leftover.c_str());
    }
}

// umask can only be read by setting it; the game has one thread, so putting
// it back at once is safe.
mode_t currentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

}  // namespace

void setBeforeRenameHook(BeforeRenameHook hook) { g_beforeRename = hook; }

bool readFile(const std::string& path, std::vector<unsigned char>& bytes, std::string* why) {
    FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        setWhy(why, errno);
        return false;
    }
    std::vector<unsigned char> contents;
    unsigned char chunk[16384];
    for (;;) {
        const size_t n = std::fread(chunk, 1, sizeof chunk, file.get());
        contents.insert(contents.end(), chunk, chunk + n);
        if (n < sizeof chunk) break;
    }
    if (std::ferror(file.get())) {
        setWhy(why, errno);
        return false;
    }
    bytes.swap(contents);
    return true;
}

bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string* why) {
    if (path.empty()) {
        setWhy(why, EINVAL);
        return false;
    }
    std::string temporary = path + kTemporarySuffix;
    const int fd = ::mkstemp(&temporary[0]);
    if (fd < 0) {
        setWhy(why, errno);
        return false;
    }
    // mkstemp creates the file readable by the owner only; saved files are
    // ordinary user files.
    ::fchmod(fd, 0666 & ~currentUmask());
    int error = 0;
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && g_beforeRename != nullptr) g_beforeRename(temporary);
    if (error == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        setWhy(why, error);
        return false;
    }
    syncFolder(folderOf(path));
    removeLeftoverTemporaries(path);
    return true;
}

}  // namespace FileIo
