// WAV files: parsed and, when playable, converted to the mixer's format as
// the sound manager does when it loads an effect.
#include <cstddef>
#include <cstdint>

#include "sound/wav_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CWavData wav;
    std::string error;
    if (!Wav::parse(data, size, wav, &error)) return 0;
    Wav::toMixerFormat(wav);
    return 0;
}
