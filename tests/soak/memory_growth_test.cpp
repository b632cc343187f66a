/*
 * Runs lastThirdGrowth over short made-up series and compares each result with a growth worked out
 * by hand; the label of a row is printed when its check fails.
 */
#include "memory_growth.h"

#include <gtest/gtest.h>

namespace {

struct GrowthCase {
    const char* what;
    std::vector<long long> samples;
    long long growth;
};

TEST(MemoryGrowth, LastThirdAgainstMiddleThirdByTheirLowestSamples) {
    // The steady leak has nine samples, so thirds of three: the lows are 30 and 60, a growth of
    // 30.
    const GrowthCase cases[] = {
        {"too few rounds to judge", {1, 100, 200, 300, 400}, 0},
        {"flat", {50, 50, 50, 50, 50, 50}, 0},
        {"warm-up in the first third is not growth", {10, 40, 50, 50, 50, 50}, 0},
        {"steady leak of 10 a round", {0, 10, 20, 30, 40, 50, 60, 70, 80}, 30},
        {"a peak in the last third that goes again", {50, 50, 50, 50, 900, 50}, 0},
        {"memory given back", {90, 90, 80, 80, 60, 60}, -20},
        // Seven rounds: thirds of two, the extra round falls to the first.
        {"uneven count", {0, 0, 0, 5, 5, 9, 9}, 4},
    };
    for (const GrowthCase& c : cases) {
        EXPECT_EQ(lastThirdGrowth(c.samples), c.growth) << c.what;
    }
}

}  // namespace
