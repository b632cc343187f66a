// Reading a level through the resource pack lives apart from the parser, so
// tools that read level files from disk do not pull in the pack.
#include "app/core/log.h"
#include "files/resource_pack.h"
#include "game/rules/level_file.h"

namespace LevelFile {

LevelLoadResult loadLevel(int level) {
    LevelLoadResult result;
    const std::string name = fileName(level);
    const CFileBlock block = mainPack().getFile(name);
    if (!block.ok()) {
        result.error = name + ": level file not found";
        logMessage("%s", result.error.c_str());
        return result;
    }
    std::string problem;
    if (!parse(block.bytes(), block.size(), result.level, problem)) {
        result.error = name + ": " + problem;
        logMessage("%s", result.error.c_str());
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace LevelFile
