// The program's objects come down with it: after shutdown none of them can be
// reached through its accessor any more, and the log is closed last, so
// whatever the others wrote while they went is in it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/application.h"
#include "files/resource_pack.h"
#include "game/effects.h"
#include "game/game_resources.h"
#include "program_run.h"
#include "sound/sound_manager.h"
#include "ui/cursor.h"

namespace {

std::string lastLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::string last;
    while (std::getline(in, line)) {
        if (!line.empty()) last = line;
    }
    return last;
}

TEST(Shutdown, EveryObjectGoesWithTheProgramAndTheLogClosesLast) {
    const std::string folder = ProgramRun::makeFolder("shutdown", true, true);
    const struct {
        const char* object;
        std::function<bool()> reachable;
    } objects[] = {
        {"application", [] { return CApplication::get() != nullptr; }},
        {"main pack", [] { return mainPackSlot().find() != nullptr; }},
        {"sound manager", [] { return soundManager() != nullptr; }},
        {"game resources", [] { return gameResources() != nullptr; }},
        {"effects", [] { return effects() != nullptr; }},
        {"drawn cursor", [] { return drawnCursorSlot().find() != nullptr; }},
    };
    {
        ProgramRun run(folder);
        ASSERT_TRUE(run.start());
        run.frames(3);
        for (const auto& o : objects) EXPECT_TRUE(o.reachable()) << o.object << " while the program runs";
        run.shutDown();
        for (const auto& o : objects) EXPECT_FALSE(o.reachable()) << o.object << " after shutdown";
    }
    EXPECT_EQ(lastLine(std::filesystem::path(folder) / "game.log"), "Closing Log");
}

}  // namespace
