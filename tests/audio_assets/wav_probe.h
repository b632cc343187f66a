// Reads a PCM WAV file's format and samples, walking its RIFF chunks. Kept
// small on purpose: it checks the generated sound effects until the game's
// own WAV loader can be used here instead.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace AudioCheck {

struct WavData {
    int formatTag = 0;
    int channels = 0;
    int sampleRateHz = 0;
    int bitsPerSample = 0;
    std::vector<int16_t> samples;  // interleaved, 16-bit files only
};

std::optional<WavData> readWav(const std::string& path);

}  // namespace AudioCheck
