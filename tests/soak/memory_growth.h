// How much a series of memory samples, one per soak round, grew towards its
// end. A leak adds about the same amount every round, so the lowest sample of
// the last third sits above the lowest of the middle third by a third of the
// rounds' worth of leaks; taking the lowest of each ignores one-off peaks
// (a board full of balls, a burst of particles) that a later round gives back.
// The first third is left out: caches fill and pools reach their size there.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

constexpr std::size_t kMinRoundsForGrowth = 6;

inline long long lastThirdGrowth(const std::vector<long long>& samples) {
    if (samples.size() < kMinRoundsForGrowth) return 0;
    const std::size_t third = samples.size() / 3;
    const auto lastStart = samples.end() - static_cast<std::ptrdiff_t>(third);
    const auto middleStart = lastStart - static_cast<std::ptrdiff_t>(third);
    const long long middleLow = *std::min_element(middleStart, lastStart);
    const long long lastLow = *std::min_element(lastStart, samples.end());
    return lastLow - middleLow;
}
