/*
 * Collects named entries in memory and lays them out as one archive string; writing it to disk is
 * left to the caller. addFolder gathers and sorts a folder's files, then passes each to addEntry,
 * which checks and, given a key, enciphers it. Exclusions must be registered before the addFolder
 * call they should affect.
 */
#include "archive_writer.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "files/file_io.h"
#include "files/resource_pack.h"

namespace {

constexpr size_t kMaxNameLength = 99;

// Lowest byte first whatever the host's byte order: 258 becomes 02 01 00 00.
void appendU32(std::string& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

}  // namespace

bool CArchiveWriter::fail(const std::string& message) {
    m_error = message;
    return false;
}

bool CArchiveWriter::addEntry(const std::string& name, const std::string& bytes) {
    if (name.empty() || name.size() > kMaxNameLength) {
        return fail("entry name must be 1 to 99 bytes: " + name);
    }
    if (bytes.size() > std::numeric_limits<uint32_t>::max()) return fail("entry too large: " + name);
    Entry entry{name, bytes, m_key.empty() ? 'n' : 'y'};
    if (!m_key.empty()) {
        // Works in place on the entry's own copy, so the caller's bytes stay plain and the size is
        // unchanged.
        CResourcePack::decipher(reinterpret_cast<unsigned char*>(&entry.data[0]), entry.data.size(), m_key);
    }
    m_entries.push_back(std::move(entry));
    return true;
}

bool CArchiveWriter::addFolder(const std::filesystem::path& root, const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path start = root / folder;
    if (!fs::is_directory(start, error)) return fail("not a folder: " + start.string());

    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(start, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error) && !isExcluded(it->path())) files.push_back(it->path());
    }
    if (error) return fail("cannot read " + start.string() + ": " + error.message());
    // Directory iteration order is unspecified; sorting keeps the entry order the same from run to
    // run.
    std::sort(files.begin(), files.end());

    for (const fs::path& file : files) {
        const std::string name = file.lexically_relative(root).generic_string();
        std::vector<unsigned char> bytes;
        if (!FileIo::readFile(file.string(), bytes)) return fail("cannot read " + file.string());
        if (!addEntry(name, std::string(bytes.begin(), bytes.end()))) return false;
    }
    return true;
}

bool CArchiveWriter::isExcluded(const std::filesystem::path& file) const {
    for (const std::filesystem::path& excluded : m_excluded) {
        std::error_code error;
        // Compares the files themselves, not the spelling of their paths. An excluded path that
        // does not exist yet yields an error and counts as no match.
        if (std::filesystem::equivalent(file, excluded, error)) return true;
    }
    return false;
}

// Each entry costs 9 bytes beyond its name and data, so an archive without entries is 6 bytes
// long.
std::string CArchiveWriter::bytes() const {
    std::string out = "LB";
    appendU32(out, static_cast<uint32_t>(m_entries.size()));
    for (const Entry& entry : m_entries) {
        appendU32(out, static_cast<uint32_t>(entry.name.size()));
        out += entry.name;
        appendU32(out, static_cast<uint32_t>(entry.data.size()));
        out += entry.flag;
        out += entry.data;
    }
    return out;
}
