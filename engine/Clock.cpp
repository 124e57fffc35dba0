/*
 * Supplies frame deltas, elapsed time and wall-clock time from one of two sources, chosen by the
 * mode. Real mode reads the steady and system clocks; driven mode reads only a running sum that
 * beginFrame increases, so equal steps give equal times.
 */
#include "engine/Clock.h"

#include <cmath>

namespace engine {

Clock::Clock() : start_(Steady::now()), lastFrame_(start_) {}

void Clock::setMode(Mode mode) {
    mode_ = mode;
    // Even setting the current mode again restarts time at zero.
    reset();
}

double Clock::beginFrame(double drivenStep) {
    if (mode_ == Mode::Driven) {
        drivenTime_ += drivenStep;
        return drivenStep;
    }
    const Steady::time_point t = Steady::now();
    const double delta = std::chrono::duration<double>(t - lastFrame_).count();
    lastFrame_ = t;
    return delta < 0.0 ? 0.0 : delta;
}

void Clock::resetFrameDelta() {
    lastFrame_ = Steady::now();
}

double Clock::now() const {
    if (mode_ == Mode::Driven) {
        return drivenTime_;
    }
    return std::chrono::duration<double>(Steady::now() - start_).count();
}

TimeOfDay Clock::timeOfDay() const {
    if (mode_ == Mode::Driven) {
        // Whole microseconds of driven time, rounded so that 1/60 s steps land on the
        // microsecond a reader expects rather than one below it.
        const auto micros = static_cast<std::int64_t>(std::llround(drivenTime_ * 1e6));
        // Summing in microseconds carries into the seconds: epoch 1,700,000,000 s plus 1.5 s
        // driven gives 1,700,000,001 s and 500,000 microseconds.
        std::int64_t total = epoch_.seconds * 1'000'000 + epoch_.microseconds + micros;
        return {total / 1'000'000, static_cast<std::int32_t>(total % 1'000'000)};
    }
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(sinceEpoch).count();
    return {micros / 1'000'000, static_cast<std::int32_t>(micros % 1'000'000)};
}

void Clock::reset() {
    start_ = Steady::now();
    // Sharing one reading makes the next real frame measure from the reset. The mode and the
    // driven epoch are kept.
    lastFrame_ = start_;
    drivenTime_ = 0.0;
}

}  // namespace engine
