/*
 * Turns interleaved 16-bit samples into loudness figures. One pass over all samples gives peak,
 * RMS and clipping. The samples are then cut into windows twice, with 50 ms windows to find the
 * longest silence and with shorter ones to rank short-term loudness. Levels are in dB relative to
 * 32768, and -200 stands for no signal.
 */
#include "pcm_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace AudioCheck {
namespace {

constexpr double kFullScale = 32768.0;
constexpr double kSilenceWindowSec = 0.05;
constexpr int kClipLevel = 32767;

// The duration is kept with the level because the last window may be shorter, and silence is
// summed in seconds.
struct Window {
    double dbfs;
    double seconds;
};

// Consecutive windows of `windowSec` (the last may be shorter) and their RMS level.
std::vector<Window> windows(const std::vector<int16_t>& samples, int channels, int sampleRateHz, double windowSec);

}  // namespace

// Takes an amplitude ratio, not a power: 0.5 gives about -6 dB. Zero returns -200 instead of minus
// infinity, so results stay finite and comparable.
double toDbfs(double linear) {
    return linear > 0.0 ? 20.0 * std::log10(linear) : -200.0;
}

namespace {

std::vector<Window> windows(const std::vector<int16_t>& samples, int channels, int sampleRateHz, double windowSec) {
    // Sized in whole frames so that no window splits a frame: 0.05 s of stereo at 44100 Hz is 2205
    // frames, or 4410 values. channels must be positive, or the loop below would never advance.
    const size_t window = std::max<size_t>(1, static_cast<size_t>(windowSec * sampleRateHz)) * static_cast<size_t>(channels);
    std::vector<Window> out;
    for (size_t start = 0; start < samples.size(); start += window) {
        const size_t end = std::min(samples.size(), start + window);
        double squares = 0.0;
        for (size_t i = start; i < end; ++i) squares += static_cast<double>(samples[i]) * samples[i];
        out.push_back({toDbfs(std::sqrt(squares / (end - start)) / kFullScale),
                       static_cast<double>(end - start) / channels / sampleRateHz});
    }
    return out;
}

}  // namespace

std::vector<int16_t> samplesFromBytes(const std::vector<unsigned char>& bytes) {
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        // The low byte comes first, so 0x00 0x80 becomes -32768. An odd byte at the end is
        // ignored.
        samples[i] = static_cast<int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    }
    return samples;
}

PcmStats measurePcm(const std::vector<int16_t>& samples, int channels, int sampleRateHz) {
    PcmStats stats;
    // Besides guarding the divisions, this ensures at least one window exists for back() below.
    if (samples.empty() || channels <= 0 || sampleRateHz <= 0) return stats;
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    stats.seconds = static_cast<double>(frames) / sampleRateHz;

    double sumSquares = 0.0;
    int peak = 0;
    size_t clipped = 0;
    for (int16_t s : samples) {
        // Widened first because 32768, the magnitude of -32768, does not fit in 16 bits.
        const int magnitude = std::abs(static_cast<int>(s));
        peak = std::max(peak, magnitude);
        if (magnitude >= kClipLevel) ++clipped;
        sumSquares += static_cast<double>(s) * s;
    }
    stats.peakDbfs = toDbfs(peak / kFullScale);
    stats.rmsDbfs = toDbfs(std::sqrt(sumSquares / samples.size()) / kFullScale);
    stats.clippedShare = static_cast<double>(clipped) / samples.size();

    double silentRun = 0.0;
    for (const Window& w : windows(samples, channels, sampleRateHz, kSilenceWindowSec)) {
        silentRun = w.dbfs < kSilenceDbfs ? silentRun + w.seconds : 0.0;
        stats.longestSilenceSec = std::max(stats.longestSilenceSec, silentRun);
    }

    std::vector<double> shortTerm;
    for (const Window& w : windows(samples, channels, sampleRateHz, kShortTermSec)) shortTerm.push_back(w.dbfs);
    std::sort(shortTerm.begin(), shortTerm.end());
    stats.loudestShortTermDbfs = shortTerm.back();
    // With 100 windows this reads index 95, the 96th quietest. The index stays below the size even
    // for a single window.
    stats.shortTermP95Dbfs = shortTerm[shortTerm.size() * 95 / 100];
    return stats;
}

}  // namespace AudioCheck
