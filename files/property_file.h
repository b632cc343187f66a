// Key/value text files: the configuration, the saved game, the score table,
// sprite and window descriptions. Keys and values are byte strings separated by
// white space; values with spaces are quoted. The files the game writes are
// scrambled with a per-file key.
#pragma once

#include <map>
#include <string>

class CResourcePack;

class CPropertyFile {
public:
    // key may be null (plain text); keyLength is the number of key bytes.
    // Paths are the game's relative names, resolved through Paths. load and
    // loadFromPack answer false and leave the store alone when the file is
    // missing; malformed text never fails. why (when given) says why a file
    // could not be read: FileIo::kMissing or the system's answer.
    bool load(const std::string& path, bool clear, const char* key = nullptr, int keyLength = 0,
              std::string* why = nullptr);
    bool loadFromPack(const CResourcePack& pack, const std::string& name, bool clear,
                      const char* key = nullptr, int keyLength = 0);
    bool parse(const unsigned char* bytes, size_t length, bool clear,
               const char* key = nullptr, int keyLength = 0);

    // Writes the serialized text, scrambled when a key is given, through a
    // temporary file in the same folder renamed over the old
    // one, so a failed save never loses the previous file; why (when given)
    // then says what the system answered.
    bool save(const std::string& path, const char* key = nullptr, int keyLength = 0,
              std::string* why = nullptr) const;
    // The text save() would write before scrambling.
    std::string serialize() const;

    std::string getString(const std::string& key, const std::string& defaultValue) const;
    int getInt(const std::string& key, int defaultValue) const;
    bool getBool(const std::string& key, bool defaultValue) const;
    float getFloat(const std::string& key, float defaultValue) const;

    void setString(const std::string& key, const std::string& value);
    void setInt(const std::string& key, int value);
    std::string& value(const std::string& key);

    bool has(const std::string& key) const { return m_values.count(key) != 0; }
    void clear() { m_values.clear(); }
    const std::map<std::string, std::string>& values() const { return m_values; }

    // The scrambled form is one rotation byte followed by the rotated, masked
    // text; an empty text scrambles to an empty file and back.
    static std::string scramble(const std::string& plain, const char* key, int keyLength);
    static std::string scrambleWithRotation(const std::string& plain, const char* key, int keyLength,
                                            size_t rotation);
    static std::string unscramble(const std::string& scrambled, const char* key, int keyLength);

private:
    std::map<std::string, std::string> m_values;
};
