// Kept apart from the player so that code using the player with its own
// reader (the tests) does not pull in the resource pack.
#include "files/resource_pack.h"
#include "sound/music_player.h"

bool CMusicPlayer::readFromMainPack(const std::string& name, std::vector<unsigned char>& bytes) {
    CFileBlock block = mainPack().getFile(name);
    if (!block.ok()) return false;
    bytes = std::move(block.data);
    return true;
}
