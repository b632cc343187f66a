#include "files/saved_file_check.h"

#include "files/property_file.h"

namespace SavedFileCheck {
namespace {

// Long enough to recognise a mangled key in the log, short enough that a
// file of garbage gives one readable line.
constexpr size_t kShownKeyLength = 24;

// Bytes below the space and DEL never come out of the writers; names typed by
// the player may hold 8-bit characters, which are fine.
bool isWrittenByte(unsigned char c) { return c >= 0x20 && c != 0x7f; }

bool isWrittenText(const std::string& text) {
    for (unsigned char c : text) {
        if (!isWrittenByte(c)) return false;
    }
    return true;
}

// The key as it can be shown in one log line: control bytes as '?', cut short.
std::string shownKey(const std::string& key) {
    std::string shown;
    for (size_t i = 0; i < key.size() && i < kShownKeyLength; ++i) {
        const unsigned char c = static_cast<unsigned char>(key[i]);
        shown += c >= 0x20 && c < 0x7f && c != '"' ? static_cast<char>(c) : '?';
    }
    if (key.size() > kShownKeyLength) shown += "...";
    return shown;
}

}  // namespace

bool isInteger(const std::string& value) {
    size_t i = value.empty() || value[0] != '-' ? 0 : 1;
    if (i == value.size()) return false;
    for (; i < value.size(); ++i) {
        if (value[i] < '0' || value[i] > '9') return false;
    }
    return true;
}

std::string findDamage(const CPropertyFile& file, const Expected& expected) {
    if (file.values().empty()) return "empty";
    for (const auto& [key, value] : file.values()) {
        if (!isWrittenText(key) || !isWrittenText(value)) return "bytes no save writes, near key \"" + shownKey(key) + "\"";
        if (expected.isKnownKey && !expected.isKnownKey(key)) return "unknown key \"" + shownKey(key) + "\"";
        if (expected.isValidValue && !expected.isValidValue(key, value))
            return "bad value for key \"" + shownKey(key) + "\"";
    }
    for (const std::string& key : expected.requiredKeys) {
        if (!file.has(key)) return "key \"" + key + "\" missing";
    }
    return std::string();
}

}  // namespace SavedFileCheck
