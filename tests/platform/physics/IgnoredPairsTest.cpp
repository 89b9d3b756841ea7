#include "platform/physics/IgnoredPairs.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace torvel {
namespace {

// Pairs switched off and on at random over few colliders, and colliders
// leaving with all their pairs, checked against a standard set each time: a
// partner list out of step would leave a gone collider's pair behind, or take
// a pair of others along.
TEST(IgnoredPairs, AgreesWithAStandardSetAsCollidersComeAndGo)
{
    std::mt19937 random(3);
    std::uniform_int_distribution<std::uint32_t> id(1, 12);
    IgnoredPairs pairs;
    std::set<PairTracker::Key> expected;
    int leftWithPairs = 0;
    for (int i = 0; i < 3000; ++i) {
        const std::uint32_t a = id(random);
        const std::uint32_t b = id(random);
        const unsigned action = random() % 8;
        if (action == 0) {
            const auto before = expected.size();
            std::erase_if(expected, [a](PairTracker::Key k) { return PairTracker::low(k) == a || PairTracker::high(k) == a; });
            ASSERT_EQ(pairs.eraseAllOf(a), expected.size() != before);
            leftWithPairs += expected.size() != before;
        } else if (a != b && action < 3) {
            ASSERT_EQ(pairs.erase(a, b), expected.erase(PairTracker::key(a, b)) > 0);
        } else if (a != b) {
            ASSERT_EQ(pairs.insert(a, b), expected.insert(PairTracker::key(a, b)).second);
        }
        ASSERT_EQ(pairs.size(), expected.size());
        ASSERT_EQ(std::set<PairTracker::Key>(pairs.begin(), pairs.end()), expected) << "step " << i;
    }
    EXPECT_GT(leftWithPairs, 100);
}

} // namespace
} // namespace torvel
