// Read-only access to the game's data by file name: entries of the archive
// "data/data.pk" first, loose files beside it second. Only the archive's index
// is kept in memory; every request opens, seeks and reads exactly one entry.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/core/owned.h"

// The bytes of one requested file. A name found neither in the archive nor on
// disk gives an empty block with missing set; nothing may read past size().
struct CFileBlock {
    std::vector<unsigned char> data;
    uint32_t offset = 0;   // position in the archive, 0 for a loose file
    char flag = 'n';       // 'y' when the archive entry was enciphered
    bool missing = false;

    size_t size() const { return data.size(); }
    const unsigned char* bytes() const { return data.data(); }
    bool ok() const { return !missing; }
};

class CResourcePack {
public:
    struct Entry {
        uint32_t size = 0;
        uint32_t offset = 0;
        char flag = 0;
    };

    void setKey(const std::string& key);
    const std::string& key() const { return m_key; }

    // Reads the archive's index. A missing file, a wrong magic, a name longer
    // than 99 bytes or an entry running past the end of the file refuses the
    // whole archive: false, and every request falls back to loose files.
    bool open(const std::string& archivePath);

    // The file's bytes from the archive (deciphered) or from disk. The name is
    // lower-cased; loose files are resolved through Paths::resolvePath.
    CFileBlock getFile(const std::string& name) const;

    // Index of the first archive entry matching name (any case, either
    // separator used throughout), or -1 when the archive has none.
    int findEntry(const std::string& name) const;

    const std::vector<std::string>& names() const { return m_names; }
    const std::vector<Entry>& entries() const { return m_entries; }

    // XOR masks of the pack key; applying it twice gives back the input.
    static void decipher(unsigned char* data, size_t size, const std::string& key);

private:
    bool readEntry(const Entry& entry, CFileBlock& block) const;
    static CFileBlock readLooseFile(const std::string& lowerCaseName);

    std::vector<Entry> m_entries;
    std::vector<std::string> m_names;
    std::string m_archivePath;
    std::string m_key;
};

// The program's pack. Its owner holds a CMainPack; mainPack() fails loudly
// before the owner has made it or after it is gone.
CObjectSlot<CResourcePack>& mainPackSlot();
using CMainPack = COwned<CResourcePack, mainPackSlot>;
CResourcePack& mainPack();
