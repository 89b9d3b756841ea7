// Game time follows the time scale, real time does not; both are virtual and
// move only by the frame steps given, without drifting over long runs.
#include "platform/core/Clock.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

TEST(Clock, GameTimeIsScaledAndRealTimeIsNot)
{
    Clock clock;
    clock.advance(0.1f);
    clock.setTimeScale(0.5f);
    clock.advance(0.1f);
    clock.setTimeScale(0.0f);
    clock.advance(0.1f);
    EXPECT_FLOAT_EQ(clock.time(), 0.15f);
    EXPECT_FLOAT_EQ(clock.realtime(), 0.3f);
    EXPECT_FLOAT_EQ(clock.deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(clock.unscaledDeltaTime(), 0.1f);
    EXPECT_EQ(clock.frameCount(), 3);
}

TEST(Clock, NegativeScalesAndStepsAreClampedToZero)
{
    Clock clock;
    clock.setTimeScale(-2.0f);
    EXPECT_EQ(clock.timeScale(), 0.0f);
    clock.setTimeScale(1.0f);
    clock.advance(-1.0f);
    EXPECT_EQ(clock.time(), 0.0f);
    EXPECT_EQ(clock.realtime(), 0.0f);
}

TEST(Clock, AnHourOfFixedStepsDoesNotDrift)
{
    Clock clock;
    for (int i = 0; i < 180000; ++i)
        clock.advance(Clock::kFixedDeltaTime);
    EXPECT_NEAR(clock.exactTime(), 3600.0, 1e-3);
    EXPECT_NEAR(clock.realtime(), 3600.0f, 1e-3f);
}

} // namespace
} // namespace torvel
