#pragma once
// Compares two points component by component, so a failure names the axis.
#include "platform/core/Math.h"

#include <gtest/gtest.h>

namespace torvel::test {

inline void expectNear(const Vec3& actual, const Vec3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

} // namespace torvel::test
