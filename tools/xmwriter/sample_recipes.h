// The instruments our music is played with, each built from a synthesized
// sample: looped additive tones for sustained sounds (pad, lead, bass),
// decaying one-shots for struck sounds (piano, bell, pluck, marimba, drums).
#pragma once

#include "xm_module.h"

#include <optional>
#include <string>
#include <vector>

namespace Music {

// Shape of the volume envelope in ticks; after the sustain level is held,
// a key-off lets it fall to silence over `releaseTicks`.
struct EnvelopeShape {
    int attackTicks = 1;
    int decayTicks = 0;
    int sustainLevel = 64;  // 0..64
    int releaseTicks = 4;
};

struct InstrumentSettings {
    int volume = 48;   // 0..64
    int panning = 128; // 0 left .. 255 right
    std::optional<EnvelopeShape> envelope;  // none: the recipe's own
};

// Names of every recipe, for error messages.
std::vector<std::string> recipeNames();

// Builds the instrument from recipe `recipe`, or nullopt for an unknown name.
std::optional<Xm::Instrument> makeInstrument(const std::string& recipe, const std::string& name,
                                             const InstrumentSettings& settings);

// An envelope that rises, holds at the sustain level and falls on key-off.
Xm::Envelope buildEnvelope(const EnvelopeShape& shape);

// Relative note and finetune that make XM note C-4 sound middle C for a
// sample recorded at `sampleRateHz` whose pitch is `sampleMidiNote`.
void tuneSample(Xm::Sample& sample, double sampleRateHz, double sampleMidiNote);

}  // namespace Music
