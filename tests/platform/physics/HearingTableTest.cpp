/*
 * Compares the table with a standard map over a long random run, then checks separately that
 * forgetting clears epochs without dropping entries.
 */
#include "platform/physics/HearingTable.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace torvel {
namespace {

// Random assigns and erases over a few hundred ids, so the table grows, probe
// runs collide and wrap around, checked against the standard map throughout.
TEST(HearingTable, AgreesWithAStandardMapThroughAssignsAndErases)
{
    // The fixed seed repeats the same sequence on each run, so a failing id can be reproduced.
    std::mt19937 random(5);
    std::uniform_int_distribution<std::uint32_t> id(1, 300);
    HearingTable table;
    std::map<std::uint32_t, HearingTable::Answer> expected;
    for (std::uint32_t i = 0; i < 6000; ++i) {
        const std::uint32_t at = id(random);
        if (random() % 3 == 0) {
            table.erase(at);
            expected.erase(at);
        } else {
            // The epoch is new in each round, so an old answer left behind by an overwrite shows
            // up. Round 70 stores epoch 70 and hooks 6.
            const HearingTable::Answer answer{i, static_cast<std::uint8_t>(i % 64)};
            table.assign(at, answer);
            expected[at] = answer;
        }
        ASSERT_EQ(table.size(), expected.size());
        // A second random id also checks entries that this round didn't touch, and ids that are
        // absent.
        const std::uint32_t probe = id(random);
        const HearingTable::Answer* found = table.find(probe);
        const auto want = expected.find(probe);
        // Must stop the test on a mismatch, because the lines below dereference both results.
        ASSERT_EQ(found != nullptr, want != expected.end()) << "id " << probe;
        if (found) {
            EXPECT_EQ(found->epoch, want->second.epoch);
            EXPECT_EQ(found->hooks, want->second.hooks);
        }
    }
}

TEST(HearingTable, ForgetAllKeepsTheEntriesButNoEpoch)
{
    HearingTable table;
    // The epoch starts at 7, so the 0 read back later can only come from forgetAll; hooks must
    // still be 3.
    for (std::uint32_t at = 1; at <= 100; ++at)
        table.assign(at, {7, 3});
    table.forgetAll();
    EXPECT_EQ(table.size(), 100u);
    for (std::uint32_t at = 1; at <= 100; ++at) {
        ASSERT_NE(table.find(at), nullptr);
        EXPECT_EQ(table.find(at)->epoch, 0u);
        EXPECT_EQ(table.find(at)->hooks, 3);
    }
}

} // namespace
} // namespace torvel
