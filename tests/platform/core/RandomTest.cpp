// The seeded random source: draws include both ends and a seed repeats a run.
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace torvel {
namespace {

TEST(Random, WholeNumberDrawsCoverBothEndsAndNothingOutside)
{
    Random::seed(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i)
        seen.insert(Random::range(1, 9));
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(Random::range(5, 5), 5);
    EXPECT_EQ(Random::range(5, 2), 5);  // an empty range gives its low end
}

TEST(Random, FloatDrawsStayInsideTheRange)
{
    Random::seed(7);
    for (int i = 0; i < 2000; ++i) {
        const float f = Random::range(-2.0f, 3.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 3.0f);
        const float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

TEST(Random, TheSameSeedGivesTheSameDraws)
{
    auto draws = [] {
        std::vector<float> out;
        for (int i = 0; i < 20; ++i)
            out.push_back(Random::range(0.0f, 100.0f) + static_cast<float>(Random::range(0, 1000)));
        return out;
    };
    Random::seed(42);
    const auto first = draws();
    Random::seed(42);
    EXPECT_EQ(draws(), first);
}

} // namespace
} // namespace torvel
