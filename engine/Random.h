#pragma once

#include <cstdint>

namespace engine {

// A seedable source of uniform random numbers. It runs the POSIX 48-bit linear congruential
// generator (the rand48 family), so a seed gives the same numbers as srand48/lrand48/drand48
// would, while each source keeps its own state: tests own theirs and stay deterministic.
class Random {
public:
    // Seeded like srand48(0).
    Random() { seed(0); }
    explicit Random(long seedValue) { seed(seedValue); }

    // srand48: the high 32 bits of the state are the seed's low 32 bits, the low 16 are 0x330E.
    void seed(long seedValue);

    // lrand48: a whole number in [0, 2^31).
    long nextLong();
    // drand48: a real in [0, 1).
    double nextDouble();

    // The process's shared source, for game code that wants "a random number" without carrying a
    // source around. Seeded at start-up by the game.
    static Random& shared();
    // A uniform number in [0, 1) from the shared source.
    static double uniform01() { return shared().nextDouble(); }

private:
    std::uint64_t next();

    std::uint64_t state_ = 0;  // the 48-bit generator state
};

}  // namespace engine
