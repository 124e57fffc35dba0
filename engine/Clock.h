#pragma once

#include <chrono>
#include <cstdint>

namespace engine {

// Wall-clock time split like POSIX timeval.
struct TimeOfDay {
    std::int64_t seconds = 0;       // whole seconds since the epoch
    std::int32_t microseconds = 0;  // 0..999999 within the second
};

// The one clock of the engine. In real mode frames are measured on the steady clock and the
// wall clock is the system's; in driven mode time only moves when a frame is stepped, so a run
// is deterministic: the wall clock then reads a fixed epoch plus the driven time.
class Clock {
public:
    enum class Mode { Real, Driven };

    Clock();

    void setMode(Mode mode);
    Mode getMode() const { return mode_; }
    bool isDriven() const { return mode_ == Mode::Driven; }

    // Starts a frame and returns its delta in seconds. Real mode: the steady time since the
    // previous frame; driven mode: drivenStep exactly.
    double beginFrame(double drivenStep);
    // Forgets the time spent since the last frame (after the frame loop was stopped), so the
    // next real frame does not carry the whole gap.
    void resetFrameDelta();

    // Seconds since the clock started (steady; driven: the sum of driven steps).
    double now() const;
    // Wall-clock time; in driven mode the epoch plus the driven time.
    TimeOfDay timeOfDay() const;
    void setDrivenEpoch(TimeOfDay epoch) { epoch_ = epoch; }
    // Back to time zero (driven) and a fresh reference (real).
    void reset();

private:
    using Steady = std::chrono::steady_clock;

    Mode mode_ = Mode::Real;             // how time advances
    Steady::time_point start_;           // real mode: the clock's zero
    Steady::time_point lastFrame_;       // real mode: when the previous frame began
    double drivenTime_ = 0.0;            // driven mode: seconds stepped so far
    TimeOfDay epoch_{1'700'000'000, 0};  // driven mode: wall clock at driven time zero
};

}  // namespace engine
