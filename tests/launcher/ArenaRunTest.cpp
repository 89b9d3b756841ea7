// The arena played by the real torvel binary from an input script, headless,
// with its progress in a temporary folder: the summary it writes and what
// `torvel prefs show` reads back afterwards are what a player's run leaves.
#include "support/HeadlessRun.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace torvel {
namespace {

test::HeadlessRun playArena(const test::TempStoreDir& dir, const std::string& script, double seconds)
{
    return test::playHeadless(dir, "arena", script, seconds);
}

std::optional<float> healthOf(const nlohmann::json& summary, const std::string& name)
{
    for (const auto& c : summary.value("characters", nlohmann::json::array()))
        if (c.value("name", "") == name)
            return c.value("health", 0.0f);
    return std::nullopt;
}

class ArenaRunTest : public ::testing::Test {
protected:
    // One run for the suite: the binary plays eleven seconds of fight.
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<test::TempStoreDir>();
        s_dummy = playArena(*s_dir, "scripts/arena-dummy.txt", 11.0);
    }
    static void TearDownTestSuite() { s_dir.reset(); }

    static inline std::unique_ptr<test::TempStoreDir> s_dir;
    static inline test::HeadlessRun s_dummy;
};

TEST_F(ArenaRunTest, TheBatBeatsTheDummyAheadToDeathAndLeavesTheOthers)
{
    ASSERT_EQ(s_dummy.exitCode, 0);
    ASSERT_TRUE(s_dummy.summary.is_object()) << "no summary written";
    EXPECT_EQ(s_dummy.summary.value("scene", ""), "arena");
    ASSERT_EQ(healthOf(s_dummy.summary, "DummyA"), 0.0f) << s_dummy.summary.dump(1);
    EXPECT_EQ(healthOf(s_dummy.summary, "DummyB"), 50.0f) << "only the dummy ahead is struck";
    EXPECT_EQ(healthOf(s_dummy.summary, "DummyC"), 50.0f);
    EXPECT_EQ(healthOf(s_dummy.summary, "Player"), 100.0f) << "nothing in the arena hits back";
}

TEST_F(ArenaRunTest, ADummyPaysNothingAndCountsNoKnockOut)
{
    ASSERT_EQ(s_dummy.exitCode, 0);
    EXPECT_EQ(s_dummy.summary.value("bloodLevel", -1), 0);
    EXPECT_EQ(s_dummy.summary["preferencesChanged"], nlohmann::json::object());
    ASSERT_TRUE(s_dummy.prefs.is_object()) << "prefs show did not print JSON";
    EXPECT_FALSE(s_dummy.prefs.contains("Money"));
    EXPECT_FALSE(s_dummy.prefs.contains("KoCount_Anyone"));
}

TEST_F(ArenaRunTest, WithoutInputNobodyIsHurt)
{
    test::TempStoreDir dir;
    const test::HeadlessRun idle = playArena(dir, "", 3.0);
    ASSERT_EQ(idle.exitCode, 0);
    for (const char* dummy : {"DummyA", "DummyB", "DummyC"})
        EXPECT_EQ(healthOf(idle.summary, dummy), 50.0f) << dummy << ": the bat alone must not hurt it";
}

} // namespace
} // namespace torvel
