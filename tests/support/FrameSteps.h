#pragma once
// Frame lengths the tests step their scenes by, kept here so that test files,
// which are compiled several to a unit, do not each define their own.
#include "platform/core/Clock.h"

namespace torvel::test {

// One physics step a frame.
inline constexpr float kFrame = Clock::kFixedDeltaTime;
// The town as the game shows it in a window.
inline constexpr float kTownFrame = 1.0f / 30.0f;

} // namespace torvel::test
