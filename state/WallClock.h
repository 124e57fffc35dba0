#pragma once

#include <cstdint>

#include "engine/Clock.h"

// The game's wall-clock reads (the ad schedule's clocks, the timing log) all go through here, so
// that they follow the engine clock: real in play, driven in tests and fast runs.

// Reads the current wall-clock time from the clock set below, or from the director's clock when
// none is.
engine::TimeOfDay wallClockNow();

// Makes `clock` the source of wallClockNow(); null goes back to the director's clock. The clock
// must outlive its use.
void setWallClock(const engine::Clock* clock);

// Whole milliseconds from `start` to `end`: (seconds difference) × 1000 + end µs ÷ 1000 −
// start µs ÷ 1000, each division truncated toward zero.
std::int64_t elapsedMilliseconds(engine::TimeOfDay start, engine::TimeOfDay end);

// Whole seconds: the milliseconds above ÷ 1000, truncated toward zero.
std::int64_t elapsedSeconds(engine::TimeOfDay start, engine::TimeOfDay end);
