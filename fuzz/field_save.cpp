// The saved board: a property set parsed from the input restores a board,
// which then plays on for a few frames and is saved again.
#include <cstddef>
#include <cstdint>

#include "files/property_file.h"
#include "fuzz_board.h"
#include "game/rules/field_save.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CPropertyFile file;
    file.parse(data, size, true);
    std::unique_ptr<CField> board = makeFuzzBoard(1);
    FieldSave::restore(*board, file);
    for (int frame = 0; frame < 4; ++frame) board->update(16.0f);
    CPropertyFile saved;
    FieldSave::save(*board, saved);
    return 0;
}
