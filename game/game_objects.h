// CGameObjects: the program's objects for the tools, benchmarks and tests
// that run screens without the whole program, owned the way the program owns
// them: each member after the ones it needs, made in that order as the owner
// reaches it, and taken apart in reverse by the language.
#pragma once

#include <optional>
#include <string>

#include "app/application.h"
#include "files/resource_pack.h"
#include "game/effects.h"
#include "game/game_resources.h"
#include "sound/sound_manager.h"

struct CGameObjects {
    // The pack at file (relative to the data folder) with the build's key;
    // loose files serve whatever it lacks.
    void openPack(const std::string& file);
    // The application, a window of the given client size at (x, y) and its
    // rendering context; false (with the application kept) when the window or
    // the context cannot be made.
    bool openWindow(const char* title, int x, int y, int width, int height);
    // The sound manager on the program's audio output, its device opened.
    CSoundManager& openSounds();
    // The game's art and sounds (the sounds into the sound manager, when there
    // is one), then the effects manager made from them.
    CGameResources& loadGameResources();

    CApplication& app() { return application->object(); }
    CGameResources& resources() { return gameResources->object(); }
    CEffects& particles() { return effects->object(); }

    CMainPack pack;
    std::optional<CProgramApplication> application;
    std::optional<CProgramSounds> sounds;
    std::optional<CProgramGameResources> gameResources;
    std::optional<CProgramEffects> effects;
};
