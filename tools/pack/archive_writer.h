// Lays out a resource archive: the "LB" magic, the entry count, then each
// entry's name, size, flag and bytes. Entries are enciphered with the pack
// key unless the archive is made plain.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

class CArchiveWriter {
public:
    // An empty key stores every entry plain (flag "n").
    explicit CArchiveWriter(std::string key) : m_key(std::move(key)) {}

    // Adds every regular file under root/folder, in name order, named by its
    // path relative to root with "/" separators ("mui/font.tga"). False with
    // a message in error() when the folder is missing or an entry cannot be
    // stored.
    bool addFolder(const std::filesystem::path& root, const std::string& folder);
    // A file never to pack, such as the archive being replaced.
    void exclude(const std::filesystem::path& file) { m_excluded.push_back(file); }
    bool addEntry(const std::string& name, const std::string& bytes);

    // The whole archive.
    std::string bytes() const;
    size_t entryCount() const { return m_entries.size(); }
    const std::string& error() const { return m_error; }

private:
    struct Entry {
        std::string name;
        std::string data;
        char flag;
    };
    bool fail(const std::string& message);

    bool isExcluded(const std::filesystem::path& file) const;

    std::string m_key;
    std::vector<std::filesystem::path> m_excluded;
    std::vector<Entry> m_entries;
    std::string m_error;
};
