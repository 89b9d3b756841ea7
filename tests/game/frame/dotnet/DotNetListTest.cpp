/*
 * Pins down the parts of a .NET list that its elements do not show: how the storage grows, when
 * the change counter rises and what is left in unused slots. These values are part of the
 * serialized form, so a change in any of them would alter saved bytes.
 */
#include "game/frame/dotnet/DotNetList.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

// Capacity and counter are what .NET's List<int> reports after the same calls
// (checked against lists serialized by .NET, see BinaryFormatterTest).
TEST(DotNetListTest, CapacityStartsAtZeroThenFourThenDoubles)
{
    DotNetList<int> list;
    std::vector<int> capacities;
    for (int i = 0; i < 9; ++i) {
        // Read before each add and once after the loop, which gives ten values for nine adds.
        capacities.push_back(list.capacity());
        list.add(i);
    }
    capacities.push_back(list.capacity());
    EXPECT_EQ(capacities, (std::vector<int> {0, 4, 4, 4, 4, 8, 8, 8, 8, 16}));
}

TEST(DotNetListTest, CounterRisesOnEveryChangeAndNotOnAFailedRemove)
{
    DotNetList<int> list {10, 20, 30};
    // Three elements count as three changes; set, insert, the successful remove and removeAt bring
    // the counter to 7.
    EXPECT_EQ(list.version(), 3);
    list.set(0, 11);
    list.insert(1, 15);
    EXPECT_TRUE(list.remove(20));
    EXPECT_FALSE(list.remove(99));
    list.removeAt(0);
    EXPECT_EQ(list.version(), 7);
    list.clear();
    EXPECT_EQ(list.version(), 8);
}

TEST(DotNetListTest, FreedSlotsAreZeroedAndOrderKept)
{
    // The steps give 10 30 40 50, then 5 10 30 40 50, then 5 10 30 40, while all eight slots stay
    // allocated.
    DotNetList<int> list {10, 20, 30, 40, 50};
    list.remove(20);
    list.insert(0, 5);
    list.removeAt(4);
    EXPECT_EQ(list.toVector(), (std::vector<int> {5, 10, 30, 40}));
    EXPECT_EQ(list.storage(), (std::vector<int> {5, 10, 30, 40, 0, 0, 0, 0}));
    list.clear();
    EXPECT_EQ(list.storage(), std::vector<int>(8, 0));
    EXPECT_EQ(list.capacity(), 8);
}

TEST(DotNetListTest, FromStorageRefusesACountBeyondTheCapacity)
{
    // Spare slots are allowed, but a count above the storage size or below zero gives no list.
    EXPECT_TRUE(DotNetList<int>::fromStorage({1, 2, 0, 0}, 2, 9).has_value());
    EXPECT_FALSE(DotNetList<int>::fromStorage({1, 2}, 3, 0).has_value());
    EXPECT_FALSE(DotNetList<int>::fromStorage({1, 2}, -1, 0).has_value());
}

} // namespace
} // namespace torvel
