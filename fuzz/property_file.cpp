// Property files as the game reads them: plain (sprite and window
// descriptions) and scrambled with each of the keys of the files it writes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "build_settings.h"
#include "files/property_file.h"

namespace {

void parseWith(const uint8_t* data, size_t size, const char* key) {
    CPropertyFile file;
    const int keyLength = key ? static_cast<int>(std::strlen(key)) : 0;
    file.parse(data, size, true, key, keyLength);
    for (const auto& entry : file.values()) {
        file.getInt(entry.first, 0);
        file.getFloat(entry.first, 0.0f);
        file.getBool(entry.first, false);
    }
    // What the game writes back must read again.
    const std::string text = file.serialize();
    CPropertyFile again;
    again.parse(reinterpret_cast<const unsigned char*>(text.data()), text.size(), true);
}

// The input read as a scrambled file as it stands, and as the text of one:
// scrambled with the key first, so the text parser sees it unscrambled.
void parseScrambled(const uint8_t* data, size_t size, const char* key) {
    parseWith(data, size, key);
    const int keyLength = static_cast<int>(std::strlen(key));
    const std::string scrambled = CPropertyFile::scrambleWithRotation(
        std::string(reinterpret_cast<const char*>(data), size), key, keyLength, size > 0 ? data[0] : 0);
    parseWith(reinterpret_cast<const uint8_t*>(scrambled.data()), scrambled.size(), key);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    parseWith(data, size, nullptr);
    parseScrambled(data, size, BuildSettings::kConfigKey);
    parseScrambled(data, size, BuildSettings::kSaveKey);
    parseScrambled(data, size, BuildSettings::kScoreKey);
    return 0;
}
