// WAV files: parsed and, when playable, converted to the mixer's format as
// the sound manager does when it loads an effect.
#include <cstddef>
#include <cstdint>

#include "sound/wav_reader.h"

constexpr size_t kMaxConvertedBytes = 1u << 20;
constexpr double kMaxConvertedSeconds = 10.0;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CWavData wav;
    std::string error;
    if (!Wav::parse(data, size, wav, &error)) return 0;
    // A short file may declare up to 64 MB of samples (silence past its end),
    // and a low sample rate stretches even a few kilobytes into minutes of
    // output; converting those is the same loop as for a short sound, only
    // longer, and the two-minute cap on the result has a test of its own.
    // Keep the fuzzer fast on the inputs that explore the format.
    if (wav.samples.size() > kMaxConvertedBytes || !Wav::isPlayable(wav)) return 0;
    const size_t frameBytes = static_cast<size_t>(wav.channels) * (wav.bitsPerSample / 8);
    const double seconds = static_cast<double>(wav.samples.size() / frameBytes) / wav.samplesPerSecond;
    if (seconds <= kMaxConvertedSeconds) Wav::toMixerFormat(wav);
    return 0;
}
