// WAV files: parsed and, when playable, converted to the mixer's format as
// the sound manager does when it loads an effect.
#include <cstddef>
#include <cstdint>

#include "sound/wav_reader.h"

constexpr size_t kMaxConvertedBytes = 1u << 20;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CWavData wav;
    std::string error;
    if (!Wav::parse(data, size, wav, &error)) return 0;
    // A short file may declare up to 64 MB of samples (silence past its end);
    // converting those is the same loop as for a small file, only slower, and
    // the two-minute cap on the result has a test of its own. Keep the
    // fuzzer fast on the inputs that explore the format.
    if (wav.samples.size() <= kMaxConvertedBytes) Wav::toMixerFormat(wav);
    return 0;
}
