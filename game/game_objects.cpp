/*
 * Fills the struct's slots one step at a time. openSounds has to come before loadGameResources for
 * the game's sounds to be registered.
 */
#include "game/game_objects.h"

#include "build_settings.h"
#include "sound/audio_output.h"

void CGameObjects::openPack(const std::string& file) {
    pack->setKey(BuildSettings::kPackKey);
    pack->open(file);
}

bool CGameObjects::openWindow(const char* title, int x, int y, int width, int height) {
    CApplication& made = application.emplace("main").object();
    // The context is tried only once the window exists.
    return made.createWindow(title, x, y, width, height) && made.initGraphics();
}

CSoundManager& CGameObjects::openSounds() {
    CSoundManager& made = sounds.emplace(audioOutput()).object();
    made.initSound();
    return made;
}

CGameResources& CGameObjects::loadGameResources() {
    CGameResources& made = gameResources.emplace(&pack.object()).object();
    made.load(sounds ? &sounds->object() : nullptr);
    // Made after load, because particles() is null until the sprites are read.
    effects.emplace(made.particles(), &made);
    return made;
}
