// Level files: parse the bytes and set up the board they describe.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/rules/field.h"
#include "game/rules/level_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LevelDescription level;
    std::string problem;
    if (!LevelFile::parse(data, size, level, problem)) return 0;
    FieldOptions options;
    options.seed = 1;
    CField board(level, 1, options);
    board.update(16.0f);
    return 0;
}
