// The game's ten sound effects, each made from oscillators, noise and
// filters. Every recipe returns a finished buffer: edges faded, offset
// removed and normalised to kEffectPeak.
#pragma once

#include "dsp.h"

#include <string>
#include <vector>

namespace Synth {

constexpr int kEffectSampleRateHz = 44100;
// About -1.4 dBFS: loud enough to cut through the music, never clipping.
constexpr float kEffectPeak = 0.85f;

struct SoundEffect {
    std::string fileName;  // written under wav/
    Buffer (*make)();
};

// The effects in the order the game registers them.
const std::vector<SoundEffect>& soundEffects();

}  // namespace Synth
