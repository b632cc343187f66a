#include <gtest/gtest.h>

#include "app/core/random.h"

namespace {

// Skipping numbers nobody reads must leave the generator exactly where
// drawing them would, or an unwatched board deals other balls than a
// watched one.
TEST(RandomStream, SkippingLandsWhereDrawingLands) {
    for (unsigned int seed : {1u, 12345u, 0xffffffffu}) {
        for (unsigned int count : {0u, 1u, 2u, 3u, 7u, 75u, 1000u, 65537u}) {
            RandomStream drawn(seed);
            RandomStream skipped(seed);
            for (unsigned int i = 0; i < count; ++i) drawn.next();
            skipped.skip(count);
            EXPECT_EQ(skipped.state(), drawn.state()) << "seed " << seed << " count " << count;
            EXPECT_EQ(skipped.next(), drawn.next()) << "seed " << seed << " count " << count;
        }
    }
}

TEST(RandomStream, TheRulesGeneratorSkipsToo) {
    Random::seed(99);
    for (int i = 0; i < 75; ++i) Random::next();
    const unsigned int drawn = Random::state();
    Random::seed(99);
    Random::skip(75);
    EXPECT_EQ(Random::state(), drawn);
}

}  // namespace
