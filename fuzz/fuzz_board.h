// The board the saved-game targets restore into: a small level with every
// kind of cell (dirty, worn, clean, locked) and holes, read by the game's own
// level reader so it is built exactly as a level file would be.
#pragma once

#include <memory>
#include <string>

#include "game/rules/field.h"
#include "game/rules/level_file.h"

inline const LevelDescription& fuzzBoardLevel() {
    static const LevelDescription level = [] {
        static const char kText[] =
            "5\r\n30\r\n6\r\n10\r\n7\r\n9\r\n"
            "..0000...0111110..0122221.0124442101222221..011110...00000....";
        LevelDescription parsed;
        std::string problem;
        LevelFile::parse(reinterpret_cast<const unsigned char*>(kText), sizeof kText - 1, parsed, problem);
        return parsed;
    }();
    return level;
}

inline std::unique_ptr<CField> makeFuzzBoard(int levelNumber) {
    FieldOptions options;
    options.seed = 1;
    return std::make_unique<CField>(fuzzBoardLevel(), levelNumber, options);
}
