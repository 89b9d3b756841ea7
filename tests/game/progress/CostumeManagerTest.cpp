// The costumes as the player meets them: dressed from the store at each
// start, an item not yet owned bought with an advert at the moment it is
// chosen, worn at once and kept across restarts, and the owned lists stored in
// exactly the bytes the phone build's .NET formatter writes for them.
#include "support/CostumeDressing.h"

#include "game/frame/PlayerPrefsUtility.h"
#include "game/frame/dotnet/Base64.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace torvel {
namespace {

using Bytes = std::vector<std::uint8_t>;

// What .NET writes for a List<int> of capacity 4 with these parts: the bytes
// of a list written by the .NET formatter (tests/data/prefs) with its count,
// counter and slots put in.
Bytes dotNetCapacityFourList(std::int32_t size, std::int32_t version, std::array<std::int32_t, 4> items)
{
    // If the file cannot be opened or decoded, the bytes end up empty and the checked at() below
    // throws, so a broken fixture fails the test and cannot pass quietly.
    std::ifstream in(std::string(TORVEL_TEST_DATA_DIR) + "/prefs/list_int_3_7.b64");
    const std::string text(std::istreambuf_iterator<char>(in), {});
    Bytes bytes = Base64::decode(text.substr(0, text.find_last_not_of("\r\n") + 1)).value_or(Bytes{});
    // Overwrites four bytes with the value, lowest byte first, as the format stores an Int32: 7
    // becomes 07 00 00 00. The cast to unsigned keeps the shift well defined for negative values.
    const auto put = [&bytes](std::size_t at, std::int32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes.at(at + static_cast<std::size_t>(i)) =
                static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
    };
    // The tail: reference to the array, count, counter, array header, 0x08 (Int32), slots, end record.
    const std::size_t slots = bytes.size() - 1 - 16;
    // Offsets are counted back from the end, since the tail has a fixed size. With N bytes the
    // slots start at N - 17, the count at N - 35 and the change counter at N - 31. This holds only
    // for a list whose array has four slots.
    const std::size_t sizeAt = slots - 1 - 4 - 5 - 8;
    put(sizeAt, size);
    put(sizeAt + 4, version);
    for (std::size_t i = 0; i < items.size(); ++i)
        put(slots + 4 * i, items[i]);
    return bytes;
}

std::string stored(const char* key) { return PlayerPrefs::GetString(key); }
std::string base64Of(const Bytes& bytes) { return Base64::encode(bytes); }

TEST(CostumeManagerStore, FirstStartSecondStartAndAPurchaseStoreTheDotNetBytes)
{
    // Checks the offsets before anything relies on them. Appending 3 and 7 makes two items and two
    // changes, so the patched fixture must equal what Serialize writes. ASSERT stops the test
    // here, because the later comparisons would mean nothing if this one failed.
    ASSERT_EQ(base64Of(dotNetCapacityFourList(2, 2, {3, 7, 0, 0})),
              PlayerPrefsUtility::Serialize(DotNetList<std::int32_t>{3, 7}))
        << "the fixture's tail is where the bytes above expect it";
    test::CostumeDressing dressing;

    // On an empty store the default, id 0, is appended once: count 1 and one change. The unused
    // slots are 0 as well, so only the count tells an owned item from an empty slot.
    dressing.start();
    EXPECT_EQ(stored("SaveData_OwnCostumes"), base64Of(dotNetCapacityFourList(1, 1, {0, 0, 0, 0})));
    EXPECT_EQ(stored("SaveData_OwnHairStyles"), base64Of(dotNetCapacityFourList(1, 1, {0, 0, 0, 0})));

    // The change counter is loaded with the list and carries on from 1. Removing and appending the
    // default adds two, which gives 3, while the count is 1 again.
    dressing.start();
    EXPECT_EQ(stored("SaveData_OwnCostumes"), base64Of(dotNetCapacityFourList(1, 3, {0, 0, 0, 0})))
        << "the default is removed and appended again: two changes";

    // Bikini is id 4. One append to the stored list takes the count from 1 to 2, the counter from
    // 3 to 4, and puts 4 in the second slot. The hairstyle list must keep its bytes, as a costume
    // purchase does not touch it.
    dressing.manager->EquipCostume(costumeIdentify::Bikini);
    EXPECT_EQ(stored("SaveData_OwnCostumes"), base64Of(dotNetCapacityFourList(2, 4, {0, 4, 0, 0})));
    EXPECT_EQ(stored("SaveData_OwnHairStyles"), base64Of(dotNetCapacityFourList(1, 3, {0, 0, 0, 0})));
}

TEST(CostumeManager, AFirstStartOwnsAndWearsTheDefaultsWithoutAnAdvert)
{
    test::CostumeDressing dressing;
    dressing.start();
    EXPECT_TRUE(CostumeManager::IsCostumeOwn(costumeIdentify::Uniform));
    EXPECT_FALSE(CostumeManager::IsCostumeOwn(costumeIdentify::Bikini));
    EXPECT_TRUE(CostumeManager::IsHairStyleOwn(hairStyleIdentify::Medium));
    EXPECT_EQ(dressing.adverts->shownCount(), 0);
    // Pieces of the default costume and the default hairstyle are checked together, and the next
    // loop makes sure pieces of other items are hidden.
    for (const char* piece : {"CardiganClose", "Shirt", "UniformSkirt", "Rofa", "HairFrontA", "HairBack_Middle"})
        EXPECT_TRUE(dressing.shown(piece)) << piece;
    for (const char* piece : {"BodyAll", "SwimSuits", "ShirtOpen", "HairFrontBob", "HairBack_Short"})
        EXPECT_FALSE(dressing.shown(piece)) << piece;
}

TEST(CostumeManager, ChoosingAnItemNotOwnedShowsTheRewardedAdvertOnceAndOwnsIt)
{
    test::CostumeDressing dressing;
    CostumeManager& manager = dressing.start();

    manager.EquipCostume(costumeIdentify::Bikini);
    EXPECT_EQ(dressing.adverts->shownCount(), 1);
    EXPECT_TRUE(CostumeManager::IsCostumeOwn(costumeIdentify::Bikini));
    EXPECT_EQ(PlayerPrefs::GetInt("SaveData_EquipCostume"), 4);
    EXPECT_TRUE(dressing.shown("BodyAll"));
    EXPECT_TRUE(dressing.shown("SwimSuits"));
    EXPECT_FALSE(dressing.shown("CardiganClose"));

    // The stored text contains the list's change counter as well as its items. Comparing it before
    // and after therefore catches a duplicate entry and also a removal followed by an append,
    // which would leave the same items.
    const std::string owned = stored("SaveData_OwnCostumes");
    manager.EquipCostume(costumeIdentify::Bikini);
    EXPECT_EQ(dressing.adverts->shownCount(), 1) << "owned now: no advert";
    EXPECT_EQ(stored("SaveData_OwnCostumes"), owned);
}

TEST(CostumeManager, AnItemIsOwnedEvenWithNoAdvertReady)
{
    test::CostumeDressing dressing;
    CostumeManager& manager = dressing.start();
    // Takes the advert service away after the start, so the choice below finds none. The item must
    // still become owned, and the count read from dressing.adverts stays 0.
    AppContext::current().adverts.reset();
    manager.EquipHairStyle(hairStyleIdentify::ShortA);
    EXPECT_TRUE(CostumeManager::IsHairStyleOwn(hairStyleIdentify::ShortA));
    EXPECT_EQ(dressing.adverts->shownCount(), 0);
}

TEST(CostumeManager, SharedPiecesFollowTheItemWorn)
{
    test::CostumeDressing dressing;
    CostumeManager& manager = dressing.start();
    // Pants is shown with this costume and must be gone after the change to Bikini, so changing
    // has to hide what the new item does not use as well as show what it does.
    manager.EquipCostume(costumeIdentify::SexyOnepiece);
    EXPECT_TRUE(dressing.shown("Pants"));
    manager.EquipCostume(costumeIdentify::Bikini);
    EXPECT_FALSE(dressing.shown("Pants"));
    EXPECT_FALSE(dressing.shown("Mule"));
    EXPECT_TRUE(dressing.shown("BodyAll"));

    // Walks through all nine hairstyles, buying those not yet owned on the way. Three pieces must
    // stay visible whichever is worn, so hiding the previous style may not take them away;
    // HairBack_Short belongs to id 6 alone.
    for (int id = 0; id <= 8; ++id) {
        manager.EquipHairStyle(static_cast<hairStyleIdentify>(id));
        for (const char* piece : {"HairFront1_2", "HairFront1_4", "HairBack_Tail"})
            EXPECT_TRUE(dressing.shown(piece)) << piece << " with hairstyle " << id;
        EXPECT_EQ(dressing.shown("HairBack_Short"), id == 6) << id;
    }
}

TEST(CostumeManager, ARestartWearsWhatWasLastChosen)
{
    test::CostumeDressing dressing;
    dressing.start().EquipCostume(costumeIdentify::Suits);
    dressing.manager->EquipHairStyle(hairStyleIdentify::LongGorgeous);

    dressing.start();
    EXPECT_TRUE(dressing.shown("SuitsJacket"));
    EXPECT_FALSE(dressing.shown("CardiganClose"));
    EXPECT_TRUE(dressing.shown("HairFront_Gal"));
    // Suits and LongGorgeous account for one advert each. The count is not reset by the second
    // start, so a restart that bought its items again would raise it above 2.
    EXPECT_EQ(dressing.adverts->shownCount(), 2) << "the two purchases only, none at the restart";
}

TEST(CostumeManager, AnOwnedListThatCannotBeReadIsKeptAsideAndTheGameGoesOn)
{
    test::CostumeDressing dressing;
    // Planted before the first start, so the very first load meets text that is no list. The worn
    // id, 2, is valid and is what the manager can rebuild from.
    PlayerPrefs::SetString("SaveData_OwnCostumes", "not a list");
    PlayerPrefs::SetInt("SaveData_EquipCostume", 2);

    dressing.start();
    EXPECT_EQ(stored("SaveData_OwnCostumes_Unreadable"), "not a list");
    EXPECT_TRUE(CostumeManager::IsCostumeOwn(costumeIdentify::Uniform));
    EXPECT_TRUE(CostumeManager::IsCostumeOwn(costumeIdentify::Casual)) << "the worn item is owned again";
    EXPECT_TRUE(dressing.shown("Y-ShirtLong"));
    // The vector comparison fixes the order too: the default 0 first, then the worn item 2. The
    // new list replaces the bad text under the original key.
    EXPECT_EQ(PlayerPrefsUtility::LoadList<std::int32_t>("SaveData_OwnCostumes").toVector(),
              (std::vector<std::int32_t>{0, 2}));
}

} // namespace
} // namespace torvel
