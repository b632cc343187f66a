/*
 * Serves files by name from a single archive, with loose files as the fallback. open reads just
 * the index, into two parallel vectors of entries and lower-case names, and remembers the resolved
 * path. getFile looks the name up, reopens the archive, reads that entry's bytes and deciphers
 * them if flagged; when any of this fails, it tries the loose file. The key is used at read time,
 * so it must be set before the first enciphered entry is fetched, not before open.
 */
#include "files/resource_pack.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/core/log.h"
#include "files/file_io.h"
#include "files/paths.h"

namespace {

constexpr char kMagic[2] = {'L', 'B'};
constexpr uint32_t kMaxNameLength = 99;
constexpr char kEncipheredFlag = 'y';

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

std::string toLower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// The stored name with every `from` separator read as `to`, compared with the
// request without building a copy.
bool equalsWithSeparator(const std::string& request, const std::string& stored, char from, char to) {
    // Equal lengths let the loop index both strings with one counter.
    if (request.size() != stored.size()) return false;
    for (size_t i = 0; i < stored.size(); ++i) {
        const char c = stored[i] == from ? to : stored[i];
        if (c != request[i]) return false;
    }
    return true;
}

// Assembles the value lowest byte first, so the result does not depend on the machine's byte
// order.
bool readU32(std::FILE* file, uint32_t& value) {
    unsigned char bytes[4];
    if (std::fread(bytes, 1, 4, file) != 4) return false;
    value = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
            static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    return true;
}

// Leaves the file at its start on success, so the caller has to seek past the magic again; -1
// reports a failure.
long fileLength(std::FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0) return -1;
    const long length = std::ftell(file);
    if (std::fseek(file, 0, SEEK_SET) != 0) return -1;
    return length;
}

CFileBlock missingBlock() {
    CFileBlock block;
    block.missing = true;
    return block;
}

}  // namespace

void CResourcePack::setKey(const std::string& key) { m_key = key; }

bool CResourcePack::open(const std::string& archivePath) {
    const std::string resolved = Paths::resolvePath(archivePath);
    FilePtr file(std::fopen(resolved.c_str(), "rb"));
    if (!file) {
        // No archive at all is an ordinary way to run, from the loose folders.
        if (errno != ENOENT) {
            logMessage("Resource pack %s: cannot be read (%s); the loose data folders are used", archivePath.c_str(),
                       std::strerror(errno));
        }
        return false;
    }
    char magic[2] = {0, 0};
    const size_t magicRead = std::fread(magic, 1, 2, file.get());
    if (magicRead != 2 && std::ferror(file.get())) {
        logMessage("Resource pack %s: cannot be read (%s); the loose data folders are used", archivePath.c_str(),
                       std::strerror(errno));
        return false;
    }
    const long length = fileLength(file.get());
    if (length < 0 || magicRead != 2 || magic[0] != kMagic[0] || magic[1] != kMagic[1] ||
        std::fseek(file.get(), 2, SEEK_SET) != 0) {
        logMessage("Resource pack %s: not an archive; the loose data folders are used", archivePath.c_str());
        return false;
    }

    // The index is built aside and only replaces the old one when the whole
    // archive checks out: a damaged archive is refused, never half used.
    std::vector<Entry> entries;
    std::vector<std::string> names;
    // Empties the members too, so after a refusal every lookup goes to the loose files.
    const auto refuse = [&](const char* why) {
        logMessage("Resource pack %s: %s; the loose data folders are used", archivePath.c_str(), why);
        m_entries.clear();
        m_names.clear();
        m_archivePath.clear();
        return false;
    };

    uint32_t count = 0;
    if (!readU32(file.get(), count)) return refuse("truncated entry count");
    const uint64_t fileSize = static_cast<uint64_t>(length);
    // The index starts after the two magic bytes and the four-byte count. Each entry's header is
    // followed directly by its data, so headers can only be found by walking from one entry to the
    // next.
    uint64_t position = 6;
    // Nothing is reserved from count, so an inflated number ends in a refusal when the file runs
    // out instead of a huge allocation.
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t nameLength = 0;
        if (!readU32(file.get(), nameLength)) return refuse("truncated index");
        if (nameLength > kMaxNameLength) return refuse("entry name longer than 99 bytes");
        std::string name(nameLength, '\0');
        if (nameLength > 0 && std::fread(&name[0], 1, nameLength, file.get()) != nameLength) {
            return refuse("truncated index");
        }
        Entry entry;
        unsigned char flag = 0;
        if (!readU32(file.get(), entry.size) || std::fread(&flag, 1, 1, file.get()) != 1) {
            return refuse("truncated index");
        }
        // Now points at the entry's data. A first entry with a 5-byte name starts its data at 6 +
        // 4 + 5 + 4 + 1 = 20; if it holds 10 bytes, the next header is at 30.
        position += 4 + nameLength + 4 + 1;
        // The sum is 64-bit, so adding a large size cannot wrap past the check. The second test
        // protects the narrowing to a 32-bit offset below.
        if (position + entry.size > fileSize || position > UINT32_MAX) {
            return refuse("entry runs past the end of the file");
        }
        entry.offset = static_cast<uint32_t>(position);
        entry.flag = static_cast<char>(flag);
        position += entry.size;
        if (std::fseek(file.get(), static_cast<long>(position), SEEK_SET) != 0) {
            return refuse("cannot seek past an entry");
        }
        // Both vectors grow together, because findEntry's index into the names is used on the
        // entries.
        entries.push_back(entry);
        names.push_back(toLower(name));
    }

    m_entries.swap(entries);
    m_names.swap(names);
    // Keeping the resolved path means a later change of the data root does not redirect reads of
    // this archive.
    m_archivePath = resolved;
    return true;
}

int CResourcePack::findEntry(const std::string& name) const {
    const std::string request = toLower(name);
    // A linear search in archive order, so the first of several equal names wins. Each test turns
    // the stored name to one kind of separator: "mui/font.tga" finds a stored "mui\font.tga",
    // while a request mixing both kinds matches no entry.
    for (size_t i = 0; i < m_names.size(); ++i) {
        const std::string& stored = m_names[i];
        if (equalsWithSeparator(request, stored, '/', '\\') || equalsWithSeparator(request, stored, '\\', '/')) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

CFileBlock CResourcePack::getFile(const std::string& name) const {
    const int index = findEntry(name);
    if (index >= 0) {
        CFileBlock block;
        // A failed read drops the partly filled block and goes on to the loose file.
        if (readEntry(m_entries[static_cast<size_t>(index)], block)) return block;
        logMessage("Resource pack: cannot read entry %s", name.c_str());
    }
    return readLooseFile(toLower(name));
}

bool CResourcePack::readEntry(const Entry& entry, CFileBlock& block) const {
    // Opened afresh for each read and closed on return, so no file handle is held between
    // requests.
    FilePtr file(std::fopen(m_archivePath.c_str(), "rb"));
    if (!file || std::fseek(file.get(), static_cast<long>(entry.offset), SEEK_SET) != 0) return false;
    block.data.resize(entry.size);
    if (entry.size > 0 && std::fread(block.data.data(), 1, entry.size, file.get()) != entry.size) {
        return false;
    }
    if (entry.flag == kEncipheredFlag) decipher(block.data.data(), block.data.size(), m_key);
    block.offset = entry.offset;
    block.flag = entry.flag;
    block.missing = false;
    return true;
}

// Loose files live in folders named with forward slashes; a request written
// with backslashes (as some data files do) names the same file.
CFileBlock CResourcePack::readLooseFile(const std::string& lowerCaseName) {
    std::string path = lowerCaseName;
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    CFileBlock block;
    // The empty name is ruled out first, since resolving it would not name a file.
    if (path.empty() || !FileIo::readFile(Paths::resolvePath(path), block.data)) {
        logMessage("File not found: %s", lowerCaseName.c_str());
        return missingBlock();
    }
    return block;
}

// Works in place. Being a plain XOR, a second call with the same key restores the input; an empty
// key leaves the data as it is.
void CResourcePack::decipher(unsigned char* data, size_t size, const std::string& key) {
    const size_t m = key.size();
    if (m == 0 || data == nullptr) return;
    // Key bytes of 0x80 and above count as negative here, whatever the platform's plain char is.
    const auto signedByte = [&](size_t j) { return static_cast<int64_t>(static_cast<signed char>(key[j])); };
    int64_t sum = 0;
    for (size_t j = 0; j < m; ++j) sum += signedByte(j);

    // Both passes are XOR masks of the same period, so they are folded into
    // one mask and applied in a single sweep.
    std::vector<unsigned char> mask(m, 0);
    for (int pass = 0; pass < 2; ++pass) {
        const int64_t a = (pass == 0 && m > 1) ? signedByte(1) : 0;
        for (size_t j = 0; j < m; ++j) {
            // Negative totals wrap to 32 bits before the modulo, which picks a different key byte
            // than a signed remainder can. For the key "AC" (65, 67, sum 132), j = 0 gives 264 % 2
            // = 0, then 197 % 2 = 1, so mask[0] is 65 ^ 67 = 2.
            const uint32_t index = static_cast<uint32_t>(signedByte(j) + a + sum);
            mask[j] ^= static_cast<unsigned char>(key[index % m]);
        }
    }
    // j follows i modulo m without a division for each byte.
    for (size_t i = 0, j = 0; i < size; ++i) {
        data[i] ^= mask[j];
        if (++j == m) j = 0;
    }
}

// The slot is a function-local static, built on the first call, so code running during start-up
// does not depend on the order in which globals are initialised.
CObjectSlot<CResourcePack>& mainPackSlot() {
    static CObjectSlot<CResourcePack> slot("the main resource pack");
    return slot;
}

CResourcePack& mainPack() { return mainPackSlot().get(); }
