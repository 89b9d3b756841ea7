/*
 * Runs the pair set beside std::set and checks that both give the same answers. A key packs two
 * 32-bit ids, the first in the high half and the second in the low half.
 */
#include "platform/physics/PairKeySet.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace torvel {
namespace {

std::set<PairKeySet::Key> keysOf(const PairKeySet& keys) { return {keys.begin(), keys.end()}; }

// Random inserts and erases over few ids, so probe runs collide and wrap
// around the table, checked against the standard set after every operation.
TEST(PairKeySet, AgreesWithAStandardSetThroughInsertsAndErases)
{
    std::mt19937 random(11);
    std::uniform_int_distribution<std::uint32_t> id(1, 40);
    PairKeySet keys;
    std::set<PairKeySet::Key> expected;
    for (int i = 0; i < 4000; ++i) {
        // Ids 1 to 40 give only 1600 keys for 4000 operations, so repeated inserts and erases of
        // absent keys come up often and the return values are tested both ways.
        const PairKeySet::Key k = (PairKeySet::Key(id(random)) << 32) | id(random);
        if (random() % 3 == 0)
            ASSERT_EQ(keys.erase(k), expected.erase(k));
        else
            ASSERT_EQ(keys.insert(k), expected.insert(k).second);
        ASSERT_EQ(keys.size(), expected.size());
        const PairKeySet::Key probe = (PairKeySet::Key(id(random)) << 32) | id(random);
        ASSERT_EQ(keys.contains(probe), expected.contains(probe));
    }
    EXPECT_EQ(keysOf(keys), expected);
}

TEST(PairKeySet, EraseIfKeepsTheRestFindable)
{
    PairKeySet keys;
    for (std::uint32_t a = 1; a <= 30; ++a)
        keys.insert((PairKeySet::Key(a) << 32) | (a + 1));
    // The keys are (1,2) to (30,31); the 15 with an even first id go, so (3,4) stays and (4,5)
    // does not.
    EXPECT_EQ(keys.eraseIf([](PairKeySet::Key k) { return (k >> 32) % 2 == 0; }), 15u);
    EXPECT_EQ(keys.size(), 15u);
    EXPECT_TRUE(keys.contains((PairKeySet::Key(3) << 32) | 4));
    EXPECT_FALSE(keys.contains((PairKeySet::Key(4) << 32) | 5));
    EXPECT_EQ(keys.eraseIf([](PairKeySet::Key) { return false; }), 0u);
}

} // namespace
} // namespace torvel
