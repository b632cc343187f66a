// The settings, the saved game and the score table are files the game writes
// itself, so they read back exactly as written: known keys, printable text,
// the keys the writer always puts in. Anything else means the file was cut
// short or overwritten; this finds the first sign of that so the owner can
// say in the log which file was damaged and why, while still keeping every
// key that did read well.
#pragma once

#include <functional>
#include <string>
#include <vector>

class CPropertyFile;

namespace SavedFileCheck {

struct Expected {
    // Keys the writer may put in the file.
    std::function<bool(const std::string& key)> isKnownKey;
    // Keys the writer always puts in.
    std::vector<std::string> requiredKeys;
    // Whether a known key's value is one the writer could have written; null
    // accepts any value.
    std::function<bool(const std::string& key, const std::string& value)> isValidValue;
};

// A short reason ("empty", "unknown key \"ow_hei\"", "key \"x\" missing", ...)
// or the empty string when the store reads as the writer wrote it.
std::string findDamage(const CPropertyFile& file, const Expected& expected);

// A value the writer wrote as a decimal integer.
bool isInteger(const std::string& value);

}  // namespace SavedFileCheck
