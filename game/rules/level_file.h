// Level files ("levels/level%03d.txt"): six numbers that tune a level, each
// followed by two line-end characters, then one map character per board
// position. Reading never goes past the file: missing numbers read as 0 and
// missing map characters as holes.
#pragma once

#include <cstddef>
#include <string>

struct LevelDescription {
    int colorCount = 0;
    int fillPercent = 0;
    int newBallsPercent = 0;
    int jokerPercent = 0;
    int rows = 0;
    int width = 0;
    std::string map;  // everything after the sixth number

    // Map character of position k in row order; a hole past the end.
    char mapCharacter(int k) const;
};

struct LevelLoadResult {
    bool ok = false;
    LevelDescription level;
    std::string error;  // names the file when ok is false
};

namespace LevelFile {

constexpr char kHole = ' ';

// "levels/level007.txt" for level 7.
std::string fileName(int level);

// What the player is told when level n cannot be played because its file is
// missing or damaged (the level choice and the move to the next level).
std::string unplayableMessage(int level);

// Reads a level from its bytes. Fails only for a board larger than 120 rows or
// a middle row longer than 120, which no board can hold; problem says why.
bool parse(const unsigned char* bytes, size_t size, LevelDescription& out, std::string& problem);

// A level file on disk (the simulator, tests and tools).
LevelLoadResult loadFromDisk(const std::string& path);

// Level n through the "main" resource pack, as the game reads it.
LevelLoadResult loadLevel(int level);

}  // namespace LevelFile
