#include "platform/physics/PairTracker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

namespace torvel {
namespace {

// A crowd's worth of pairs in any order, with repeats and ids beyond 16 bits:
// the changes come out in key order, each pair once, as a set would give them.
TEST(PairTracker, ManyPairsInAnyOrderGiveChangesInKeyOrder)
{
    std::mt19937 random(3);
    std::uniform_int_distribution<std::uint32_t> id(1, 200000);
    std::vector<PairTracker::Key> before;
    std::vector<PairTracker::Key> after;
    for (int i = 0; i < 5000; ++i) {
        const PairTracker::Key k = PairTracker::key(id(random), id(random));
        (i % 3 ? before : after).push_back(k);
        if (i % 2)
            (i % 3 ? after : before).push_back(k);
    }
    const std::set<PairTracker::Key> was(before.begin(), before.end());
    const std::set<PairTracker::Key> is(after.begin(), after.end());
    std::vector<PairTracker::Key> began, stayed, ended;
    for (PairTracker::Key k : is)
        (was.contains(k) ? stayed : began).push_back(k);
    for (PairTracker::Key k : was)
        if (!is.contains(k))
            ended.push_back(k);

    PairTracker tracker;
    std::shuffle(before.begin(), before.end(), random);
    std::shuffle(after.begin(), after.end(), random);
    tracker.advance(before);
    const PairTracker::Changes changes = tracker.advance(after);
    EXPECT_EQ(changes.began, began);
    EXPECT_EQ(changes.stayed, stayed);
    EXPECT_EQ(changes.ended, ended);
    EXPECT_EQ(tracker.current(), std::vector<PairTracker::Key>(is.begin(), is.end()));
}

} // namespace
} // namespace torvel
