// Loudness figures of rendered 16-bit audio, used to judge the generated
// sounds and music by measurement.
#pragma once

#include <cstdint>
#include <vector>

namespace AudioCheck {

struct PcmStats {
    double seconds = 0.0;
    double peakDbfs = -200.0;
    double rmsDbfs = -200.0;
    double longestSilenceSec = 0.0;  // longest run of windows below kSilenceDbfs
    double clippedShare = 0.0;       // share of samples at full scale
    // Short-term loudness over kShortTermSec windows: the loudest window, and
    // the level that 95% of the windows stay below.
    double loudestShortTermDbfs = -200.0;
    double shortTermP95Dbfs = -200.0;
};

constexpr double kShortTermSec = 0.02;

constexpr double kSilenceDbfs = -60.0;

double toDbfs(double linear);

// Reads 16-bit little-endian sample bytes, as a WAV "data" chunk holds them.
std::vector<int16_t> samplesFromBytes(const std::vector<unsigned char>& bytes);

// `samples` holds `channels` interleaved channels at `sampleRateHz`.
PcmStats measurePcm(const std::vector<int16_t>& samples, int channels, int sampleRateHz);

}  // namespace AudioCheck
