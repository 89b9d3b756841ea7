/*
 * Checks the static preference calls with and without a store behind them. The installed store is
 * shared by the whole process, so each test keeps what install() returns and puts it back when
 * done.
 */
#include "platform/prefs/PlayerPrefs.h"

#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "support/TempStoreDir.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

TEST(PlayerPrefsTest, WithoutAStoreReadsGiveDefaultsAndWritesWarn)
{
    const auto previous = PlayerPrefs::install(nullptr);
    std::vector<std::string> warnings;
    const auto oldSink = Log::setSink([&](LogLevel level, std::string_view message, std::string_view) {
        if (level == LogLevel::Warning)
            warnings.emplace_back(message);
    });
    PlayerPrefs::SetInt("Money", 5);
    PlayerPrefs::SetString("Name", "x");
    EXPECT_EQ(PlayerPrefs::GetInt("Money", 9), 9);
    EXPECT_EQ(PlayerPrefs::GetString("Name", "d"), "d");
    EXPECT_FALSE(PlayerPrefs::HasKey("Money"));
    // The sink holds a reference to the local warnings list, and a failing ASSERT returns at once,
    // so both globals are restored before the first ASSERT.
    Log::setSink(oldSink);
    PlayerPrefs::install(previous);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("Money"), std::string::npos);
}

TEST(PlayerPrefsTest, ForwardsToTheInstalledStore)
{
    test::TempStoreDir dir;
    auto store = std::make_shared<PreferenceStore>(dir.file());
    const auto previous = PlayerPrefs::install(store);
    PlayerPrefs::SetInt("Money", 5);
    PlayerPrefs::SetFloat("Volume", 0.25f);
    PlayerPrefs::DeleteKey("Volume");
    PlayerPrefs::install(previous);
    // Read from the store object itself, which shows that the static calls reached it.
    EXPECT_EQ(store->getInt("Money"), 5);
    EXPECT_FALSE(store->hasKey("Volume"));
}

} // namespace
} // namespace torvel
