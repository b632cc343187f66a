// The saved game: a property set parsed from the input restores the run of
// levels and its board, which then plays a few frames and is saved again.
#include <cstddef>
#include <cstdint>

#include "files/property_file.h"
#include "fuzz_board.h"
#include "game/rules/current_game.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CPropertyFile file;
    file.parse(data, size, true);
    CCurrentGame game(CCurrentGame::kFirstLevel, [](int level) { return makeFuzzBoard(level); });
    game.loadGame(file);
    if (CField* board = game.board()) {
        for (int frame = 0; frame < 4; ++frame) board->update(16.0f);
    }
    game.checkLevelEnd();
    CPropertyFile saved;
    game.saveGame(saved);
    return 0;
}
