// The arena with spawned students and a rival group, played by the real torvel
// binary from an input script, headless, with its progress in a temporary
// folder: three students knocked out by the player's bat are paid and counted,
// and what `torvel prefs show` reads back afterwards is what the run stored.
#include "support/HeadlessRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace torvel {
namespace {

test::HeadlessRun play(const test::TempStoreDir& dir, const std::string& script, double seconds)
{
    return test::playHeadless(dir, "arena-students", script, seconds);
}

// Healths of the characters in play with this name, in summary order.
std::vector<float> healthsOf(const nlohmann::json& summary, const std::string& name)
{
    std::vector<float> healths;
    for (const auto& c : summary.value("characters", nlohmann::json::array()))
        if (c.value("name", "") == name)
            healths.push_back(c.value("health", 0.0f));
    return healths;
}

class ArenaStudentsRunTest : public ::testing::Test {
protected:
    // One run for the suite: the binary plays twelve seconds of fight.
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<test::TempStoreDir>();
        s_fight = play(*s_dir, "scripts/arena-students.txt", 12.0);
    }
    static void TearDownTestSuite() { s_dir.reset(); }

    static inline std::unique_ptr<test::TempStoreDir> s_dir;
    static inline test::HeadlessRun s_fight;
};

TEST_F(ArenaStudentsRunTest, TheBatKnocksOutTheThreeStudentsAndSparesTheRivals)
{
    ASSERT_EQ(s_fight.exitCode, 0);
    ASSERT_TRUE(s_fight.summary.is_object()) << "no summary written";
    EXPECT_EQ(s_fight.summary.value("scene", ""), "arena-students");
    const std::vector<float> students = healthsOf(s_fight.summary, "Student");
    ASSERT_EQ(students.size(), 3u) << "the spawners make three students, the hidden template is not in play\n"
                                   << s_fight.summary.dump(1);
    for (float health : students)
        EXPECT_LE(health, 0.0f) << s_fight.summary.dump(1);
    const std::vector<float> punks = healthsOf(s_fight.summary, "Punk");
    ASSERT_EQ(punks.size(), 2u);
    for (float health : punks)
        EXPECT_EQ(health, 150.0f) << "the rivals stay out of the fight";
    EXPECT_EQ(healthsOf(s_fight.summary, "Player"), std::vector<float>{100.0f}) << "no student lands a blow";
}

TEST_F(ArenaStudentsRunTest, EachKnockOutIsPaidAndCountedAsTheStoreShows)
{
    ASSERT_EQ(s_fight.exitCode, 0);
    const nlohmann::json expected = {{"Money", 30}, {"KoCount_Anyone", 3}, {"KoCount_Student", 3}};
    EXPECT_EQ(s_fight.summary["preferencesChanged"], expected);
    ASSERT_TRUE(s_fight.prefs.is_object()) << "prefs show did not print JSON";
    EXPECT_EQ(s_fight.prefs, expected);
    EXPECT_EQ(s_fight.summary.value("bloodLevel", -1), 1) << "three knock-outs by hand or prop raise the blood once";
}

TEST_F(ArenaStudentsRunTest, WithoutInputEveryoneStandsAndNothingIsStored)
{
    test::TempStoreDir dir;
    const test::HeadlessRun idle = play(dir, "", 4.0);
    ASSERT_EQ(idle.exitCode, 0);
    EXPECT_EQ(healthsOf(idle.summary, "Student"), std::vector<float>(3, 100.0f)) << idle.summary.dump(1);
    EXPECT_EQ(healthsOf(idle.summary, "Punk"), std::vector<float>(2, 150.0f));
    EXPECT_EQ(idle.summary["preferencesChanged"], nlohmann::json::object());
}

} // namespace
} // namespace torvel
