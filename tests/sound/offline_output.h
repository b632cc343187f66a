// An audio output that no device plays: tests pull its mixer by hand, so
// what was played is exactly what they ask for.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "sound/audio_output.h"

class COfflineOutput final : public CAudioOutput {
public:
    explicit COfflineOutput(bool deviceAvailable = true) : m_available(deviceAvailable) {}
    bool open() override { return m_open = m_available; }
    void close() override { m_open = false; }
    bool isOpen() const override { return m_open; }

    std::vector<int16_t> pull(size_t frames) {
        std::vector<int16_t> out(frames * Mixer::kChannels);
        mixer().mix(out.data(), frames);
        return out;
    }

private:
    bool m_available;
    bool m_open = false;
};

inline double rms(const std::vector<int16_t>& samples) {
    if (samples.empty()) return 0.0;
    double sum = 0.0;
    for (int16_t s : samples) sum += static_cast<double>(s) * s;
    return std::sqrt(sum / static_cast<double>(samples.size()));
}
