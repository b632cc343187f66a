// The click that buttons and check boxes make when they act: sound effect 1001
// ("wav/btn_click.wav"), registered with the game's other sounds at start-up.
#pragma once

#include "sound/sound_manager.h"

constexpr int kClickSoundId = 1001;

// Plays once, not looping; the sound manager stays silent while sound is off.
inline void playClickSound() {
    if (CSoundManager* sounds = soundManager()) sounds->playSound(kClickSoundId, true, false);
}
