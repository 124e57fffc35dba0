/*
 * Checks the two clock modes. Driven time advances by exactly the step passed to beginFrame and
 * carries the time of day along with it. Real time depends on the machine, so it is checked only
 * against bounds.
 */
#include <gtest/gtest.h>

#include "engine/Clock.h"

namespace {

using engine::Clock;

TEST(Clock, DrivenFramesAdvanceExactlyAndWallClockFollows) {
    Clock clock;
    clock.setMode(Clock::Mode::Driven);
    clock.setDrivenEpoch({1000, 999'000});
    EXPECT_EQ(clock.timeOfDay().seconds, 1000);
    EXPECT_EQ(clock.timeOfDay().microseconds, 999'000);
    for (int i = 0; i < 60; ++i) {
        EXPECT_DOUBLE_EQ(clock.beginFrame(1.0 / 60.0), 1.0 / 60.0);
    }
    // Sixty additions of 1/60 can leave a rounding error, hence the tolerance.
    EXPECT_NEAR(clock.now(), 1.0, 1e-9);
    // One second later, carried across the second boundary.
    EXPECT_EQ(clock.timeOfDay().seconds, 1001);
    EXPECT_EQ(clock.timeOfDay().microseconds, 999'000);
    // One more frame adds 16'667 microseconds to 999'000, giving 1'015'667, so one second is
    // carried and 15'667 remains.
    clock.beginFrame(1.0 / 60.0);
    EXPECT_EQ(clock.timeOfDay().seconds, 1002);
    EXPECT_EQ(clock.timeOfDay().microseconds, 15'667);
}

TEST(Clock, ResetReturnsDrivenTimeToZero) {
    Clock clock;
    clock.setMode(Clock::Mode::Driven);
    clock.beginFrame(0.5);
    clock.reset();
    EXPECT_EQ(clock.now(), 0.0);
}

TEST(Clock, RealModeNeverGoesBackwards) {
    Clock clock;
    const double a = clock.now();
    const double delta = clock.beginFrame(1.0 / 60.0);
    EXPECT_GE(delta, 0.0);
    EXPECT_GE(clock.now(), a);
    const engine::TimeOfDay t = clock.timeOfDay();
    EXPECT_GT(t.seconds, 1'600'000'000);
    EXPECT_GE(t.microseconds, 0);
    EXPECT_LT(t.microseconds, 1'000'000);
}

}  // namespace
