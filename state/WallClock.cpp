/*
 * Reads the time from a replaceable clock, borrowed rather than owned, and measures the span
 * between two readings.
 */
#include "state/WallClock.h"

#include "engine/Director.h"

namespace {
const engine::Clock* wall_clock = nullptr;
}  // namespace

engine::TimeOfDay wallClockNow() {
    if (wall_clock != nullptr) return wall_clock->timeOfDay();
    return engine::Director::getInstance().getClock().timeOfDay();
}

void setWallClock(const engine::Clock* clock) {
    wall_clock = clock;
}

std::int64_t elapsedMilliseconds(engine::TimeOfDay start, engine::TimeOfDay end) {
    // From 1 s 900000 µs to 3 s 100000 µs gives 2000 + 100 - 900 = 1200 ms, which elapsedSeconds
    // cuts to 1.
    return (end.seconds - start.seconds) * 1000 + end.microseconds / 1000 -
           start.microseconds / 1000;
}

std::int64_t elapsedSeconds(engine::TimeOfDay start, engine::TimeOfDay end) {
    return elapsedMilliseconds(start, end) / 1000;
}
