/*
 * Passes the board's requests on to the managers that exist at the moment of the call. They are
 * looked up each time and never stored, so the one host does not depend on their lifetime: without
 * a sound or effects manager a request is dropped, and without an application the pointer comes
 * from the base class.
 */
#include "game/game_field_host.h"

#include "app/application.h"
#include "app/config.h"
#include "game/effects.h"
#include "sound/sound_manager.h"

void CGameFieldHost::playSound(int number) {
    if (CSoundManager* sounds = soundManager()) sounds->playSound(number, true, false);
}

bool CGameFieldHost::isSoundPlaying(int number) const {
    const CSoundManager* sounds = soundManager();
    return sounds && sounds->isSoundPlaying(number);
}

void CGameFieldHost::spawnParticle(float size, const Vec4& position, const Vec4& velocity) {
    if (CEffects* manager = effects()) {
        manager->spawnParticle(size, position.x, position.y, position.z, position.w, velocity.x, velocity.y,
                               velocity.z, velocity.w);
    }
}

void CGameFieldHost::spawnText(const std::string& text, const Vec4& position, float size, const Vec4& velocity,
                               const Color& colour) {
    if (CEffects* manager = effects()) {
        manager->spawnText(text, position.x, position.y, position.z, position.w, size, velocity.x, velocity.y,
                           velocity.z, velocity.w, colour.r, colour.g, colour.b, colour.a);
    }
}

void CGameFieldHost::pointerPosition(int& x, int& y) const {
    CApplication* app = CApplication::get();
    if (!app) {
        FieldHost::pointerPosition(x, y);
        return;
    }
    app->input().refresh();
    const CPoint at = app->input().cursorPosition();
    x = at.x;
    y = at.y;
}

// Can only raise the stored level: with 7 stored, 5 changes nothing and 9 replaces it.
void CGameFieldHost::raiseHighestLevel(int level) {
    CConfig& settings = config();
    if (settings.m_level < level) settings.m_level = level;
}

// Built on the first call and kept until the program exits, so boards can hold its address.
CGameFieldHost& gameFieldHost() {
    static CGameFieldHost host;
    return host;
}
