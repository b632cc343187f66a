#pragma once
// Sample-rate conversion for sounds whose rate is not the mixer's. It lives
// with the platform files because it is SDL's band-limited resampler.
#include <cstddef>
#include <cstdint>
#include <vector>

// Interleaved 16-bit stereo at rate, converted to the mixer's rate; at most
// maxFrames frames, empty when the converter cannot be made.
std::vector<int16_t> resampleToMixerRate(std::vector<int16_t> stereo, int rate, size_t maxFrames);
