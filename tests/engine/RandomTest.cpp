#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/Random.h"

namespace {

// The game's random choices were specified on the POSIX generator; ours must give the same
// numbers from the same seed.
TEST(RandomTest, MatchesThePosixRand48Family) {
    for (const long seed : {0L, 1L, 1'700'000'123L, -5L}) {
        engine::Random ours(seed);
        ::srand48(seed);
        for (int i = 0; i < 100; ++i) ASSERT_EQ(ours.nextLong(), ::lrand48()) << "seed " << seed;
        ours.seed(seed);
        ::srand48(seed);
        for (int i = 0; i < 100; ++i) ASSERT_EQ(ours.nextDouble(), ::drand48()) << "seed " << seed;
    }
}

TEST(RandomTest, StaysInTheHalfOpenUnitInterval) {
    engine::Random source(42);
    for (int i = 0; i < 10000; ++i) {
        const double r = source.nextDouble();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
    }
}

}  // namespace
