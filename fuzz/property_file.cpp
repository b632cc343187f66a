// Property files as the game reads them: plain (sprite and window
// descriptions) and scrambled with each of the keys of the files it writes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "build_settings.h"
#include "files/property_file.h"

namespace {

CPropertyFile parseWith(const uint8_t* data, size_t size, const char* key) {
    CPropertyFile file;
    const int keyLength = key ? static_cast<int>(std::strlen(key)) : 0;
    file.parse(data, size, true, key, keyLength);
    return file;
}

// Every value read as each kind of number, and the text written back read
// again, as a settings file makes its round trip through the game.
void readEveryValue(const CPropertyFile& file) {
    for (const auto& entry : file.values()) {
        file.getInt(entry.first, 0);
        file.getFloat(entry.first, 0.0f);
        file.getBool(entry.first, false);
    }
    const std::string text = file.serialize();
    CPropertyFile again;
    again.parse(reinterpret_cast<const unsigned char*>(text.data()), text.size(), true);
}

// The input scrambled with a key, as the game writes a file, and read back:
// the text parser sees the input after the unscrambler.
void parseAfterScrambling(const uint8_t* data, size_t size, const char* key) {
    const int keyLength = static_cast<int>(std::strlen(key));
    const std::string scrambled = CPropertyFile::scrambleWithRotation(
        std::string(reinterpret_cast<const char*>(data), size), key, keyLength, size > 0 ? data[0] : 0);
    parseWith(reinterpret_cast<const uint8_t*>(scrambled.data()), scrambled.size(), key);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    readEveryValue(parseWith(data, size, nullptr));
    // The input as a scrambled file of each kind the game writes.
    parseWith(data, size, BuildSettings::kConfigKey);
    parseWith(data, size, BuildSettings::kSaveKey);
    parseWith(data, size, BuildSettings::kScoreKey);
    parseAfterScrambling(data, size, BuildSettings::kSaveKey);
    return 0;
}
