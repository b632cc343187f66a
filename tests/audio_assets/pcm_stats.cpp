#include "pcm_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace AudioCheck {
namespace {

constexpr double kFullScale = 32768.0;
constexpr double kSilenceWindowSec = 0.05;
constexpr int kClipLevel = 32767;

}  // namespace

double toDbfs(double linear) {
    return linear > 0.0 ? 20.0 * std::log10(linear) : -200.0;
}

std::vector<int16_t> samplesFromBytes(const std::vector<unsigned char>& bytes) {
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    }
    return samples;
}

PcmStats measurePcm(const std::vector<int16_t>& samples, int channels, int sampleRateHz) {
    PcmStats stats;
    if (samples.empty() || channels <= 0 || sampleRateHz <= 0) return stats;
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    stats.seconds = static_cast<double>(frames) / sampleRateHz;

    double sumSquares = 0.0;
    int peak = 0;
    size_t clipped = 0;
    for (int16_t s : samples) {
        const int magnitude = std::abs(static_cast<int>(s));
        peak = std::max(peak, magnitude);
        if (magnitude >= kClipLevel) ++clipped;
        sumSquares += static_cast<double>(s) * s;
    }
    stats.peakDbfs = toDbfs(peak / kFullScale);
    stats.rmsDbfs = toDbfs(std::sqrt(sumSquares / samples.size()) / kFullScale);
    stats.clippedShare = static_cast<double>(clipped) / samples.size();

    const size_t window = static_cast<size_t>(kSilenceWindowSec * sampleRateHz) * static_cast<size_t>(channels);
    double silentRun = 0.0;
    for (size_t start = 0; start < samples.size(); start += window) {
        const size_t end = std::min(samples.size(), start + window);
        double windowSquares = 0.0;
        for (size_t i = start; i < end; ++i) windowSquares += static_cast<double>(samples[i]) * samples[i];
        const double windowDbfs = toDbfs(std::sqrt(windowSquares / (end - start)) / kFullScale);
        const double windowSec = static_cast<double>(end - start) / channels / sampleRateHz;
        silentRun = windowDbfs < kSilenceDbfs ? silentRun + windowSec : 0.0;
        stats.longestSilenceSec = std::max(stats.longestSilenceSec, silentRun);
    }
    return stats;
}

}  // namespace AudioCheck
