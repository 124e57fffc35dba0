/*
 * Steps a 48-bit state through next(), from which both kinds of draw take their value, so mixing
 * them advances one common sequence.
 */
#include "engine/Random.h"

namespace engine {

namespace {
constexpr std::uint64_t kMultiplier = 0x5DEECE66Dull;
constexpr std::uint64_t kIncrement = 0xB;
constexpr std::uint64_t kMask = (1ull << 48) - 1;
}  // namespace

void Random::seed(long seedValue) {
    state_ = ((static_cast<std::uint64_t>(seedValue) & 0xFFFFFFFFull) << 16) | 0x330E;
}

std::uint64_t Random::next() {
    state_ = (kMultiplier * state_ + kIncrement) & kMask;
    return state_;
}

long Random::nextLong() {
    // Dropping 17 of the 48 bits leaves the top 31, so the result is never negative.
    return static_cast<long>(next() >> 17);
}

double Random::nextDouble() {
    return static_cast<double>(next()) / static_cast<double>(1ull << 48);
}

Random& Random::shared() {
    static Random source;
    return source;
}

}  // namespace engine
