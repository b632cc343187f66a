#include "game/rules/level_file.h"

#include <climits>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "files/paths.h"
#include "game/rules/field_geometry.h"

namespace {

constexpr size_t kMaxValueChars = 30;
constexpr size_t kLineEndChars = 2;

bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// One number of the header. Its text runs from a digit up to the first
// character below '0' (space, control characters, '-', '.'), so letters do not
// end it; only the leading digits count. The two characters after the text
// are skipped whatever they are. A text that does not start with a digit, or a
// file that ends first, reads as 0.
int readValue(const unsigned char* bytes, size_t size, size_t& pos) {
    size_t length = 0;
    if (pos < size && isDigit(bytes[pos])) {
        while (pos + length < size && length < kMaxValueChars && bytes[pos + length] >= '0') {
            ++length;
        }
    }
    long long value = 0;
    for (size_t i = 0; i < length && isDigit(bytes[pos + i]); ++i) {
        value = value * 10 + (bytes[pos + i] - '0');
        if (value > INT_MAX) {
            value = INT_MAX;
        }
    }
    pos += length + kLineEndChars;
    return static_cast<int>(value);
}

}  // namespace

char LevelDescription::mapCharacter(int k) const {
    if (k < 0 || static_cast<size_t>(k) >= map.size()) {
        return LevelFile::kHole;
    }
    return map[static_cast<size_t>(k)];
}

namespace LevelFile {

std::string fileName(int level) {
    char name[32];
    std::snprintf(name, sizeof name, "levels/level%03d.txt", level);
    return name;
}

std::string unplayableMessage(int level) {
    return "Level " + std::to_string(level) + " cannot be played: its file " + fileName(level) +
           " is missing or damaged.";
}

bool parse(const unsigned char* bytes, size_t size, LevelDescription& out, std::string& problem) {
    out = LevelDescription{};
    size_t pos = 0;
    out.colorCount = readValue(bytes, size, pos);
    out.fillPercent = readValue(bytes, size, pos);
    out.newBallsPercent = readValue(bytes, size, pos);
    out.jokerPercent = readValue(bytes, size, pos);
    out.rows = readValue(bytes, size, pos);
    out.width = readValue(bytes, size, pos);
    if (pos < size) {
        out.map.assign(reinterpret_cast<const char*>(bytes) + pos, size - pos);
    }
    if (out.rows > FieldGeometry::kMaxSide || out.width > FieldGeometry::kMaxSide) {
        problem = "board of " + std::to_string(out.rows) + " rows and width " + std::to_string(out.width) +
                  " is larger than 120 by 120";
        return false;
    }
    return true;
}

LevelLoadResult loadFromDisk(const std::string& path) {
    LevelLoadResult result;
    std::ifstream file(Paths::resolvePath(path), std::ios::binary);
    if (!file) {
        result.error = path + ": cannot open the level file";
        return result;
    }
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string problem;
    if (!parse(bytes.data(), bytes.size(), result.level, problem)) {
        result.error = path + ": " + problem;
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace LevelFile
