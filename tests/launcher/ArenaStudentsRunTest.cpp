// The arena with spawned students and a rival group, played by the real torvel
// binary from an input script, headless, with its progress in a temporary
// folder: a swing of the bat hurts a student without knocking it out, the
// struck students fight back and the player comes through, every knock-out is
// paid and counted, and what `torvel prefs show` reads back afterwards is what
// the run stored, and the gameplay trace tells the fight the same way on every
// run.
#include "support/HeadlessRun.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace torvel {
namespace {

// Fixes the scene and the last flag for each run in the suite, so two runs given the same script
// and seconds differ only in their store folder. The byte-for-byte trace comparison depends on
// that.
test::HeadlessRun playStudentsArena(const test::TempStoreDir& dir, const std::string& script, double seconds)
{
    return test::playHeadless(dir, "arena-students", script, seconds, true);
}

// The trace's blows, knock-outs, payments and store writes, one short line each.
std::vector<std::string> fightEvents(const std::string& trace)
{
    std::vector<std::string> events;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json e = nlohmann::json::parse(line, nullptr, false);
        const std::string name = e.value("event", "");
        // The names are matched by hand and other events are dropped. A missing amount becomes -1,
        // so it shows up as "pays -1" and cannot pass for a real payment. The stored value goes
        // through dump(), which writes an integer as bare digits: a Money of 20 becomes "store
        // Money 20".
        if (name == "damage")
            events.push_back("damage " + e.value("victim", "") + " by " + e.value("attacker", "") + " " +
                             e.value("kind", ""));
        else if (name == "knockOut")
            events.push_back("knockOut " + e.value("who", "") + " by " + e.value("by", "") + " " +
                             e.value("kind", "") + " pays " + std::to_string(e.value("money", -1)));
        else if (name == "money")
            events.push_back("money " + std::to_string(e.value("money", -1)));
        else if (name == "store")
            events.push_back("store " + e.value("key", "") + " " + e["value"].dump());
    }
    return events;
}

// Healths of the characters in play with this name, in summary order.
std::vector<float> healthsOf(const nlohmann::json& summary, const std::string& name)
{
    std::vector<float> healths;
    // A summary without characters gives an empty vector, which none of the callers' checks
    // accept. A character without a health reads as 0 and so counts as knocked out.
    for (const auto& c : summary.value("characters", nlohmann::json::array()))
        if (c.value("name", "") == name)
            healths.push_back(c.value("health", 0.0f));
    return healths;
}

// Zero counts as knocked out, as does anything below it: healths of 0, 40 and 100 give 1. This
// works because a knocked-out student stays in the summary, as the checks for three students
// alongside a knock-out show.
int knockedOut(const std::vector<float>& healths)
{
    int count = 0;
    for (float health : healths)
        count += health <= 0.0f;
    return count;
}

// Three tests only read the shared s_fight. A test that needs another script, another length or a
// second run makes its own folder, so the shared result stays the same whatever order the tests
// run in.
class ArenaStudentsRunTest : public ::testing::Test {
protected:
    // One run for the suite: the binary plays fourteen seconds of fight.
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<test::TempStoreDir>();
        // Nothing is asserted here, so each test that reads s_fight has to check its exit code
        // first.
        s_fight = playStudentsArena(*s_dir, "scripts/arena-students.txt", 14.0);
    }
    static void TearDownTestSuite() { s_dir.reset(); }

    // Held by pointer so that the folder is made in the suite's set-up and released in its
    // tear-down, not at program exit.
    static inline std::unique_ptr<test::TempStoreDir> s_dir;
    static inline test::HeadlessRun s_fight;
};

TEST_F(ArenaStudentsRunTest, OneSwingHurtsTheStudentAheadWithoutKnockingItOut)
{
    test::TempStoreDir dir;
    const test::HeadlessRun swing = playStudentsArena(dir, "scripts/arena-students.txt", 4.0);  // the first swing only
    ASSERT_EQ(swing.exitCode, 0);
    const std::vector<float> students = healthsOf(swing.summary, "Student");
    // The count must be asserted before the loop, since an empty list would pass the health checks
    // without testing anything.
    ASSERT_EQ(students.size(), 3u) << swing.summary.dump(1);
    int hurt = 0;
    for (float health : students) {
        EXPECT_GT(health, 0.0f) << swing.summary.dump(1);
        // Full health is 100, as the test without input confirms. Healths of 100, 80 and 100 would
        // give hurt = 1; a swing that reached two students would give 2 and fail.
        hurt += health < 100.0f;
    }
    EXPECT_EQ(hurt, 1) << swing.summary.dump(1);
    EXPECT_EQ(swing.summary["preferencesChanged"], nlohmann::json::object());
}

TEST_F(ArenaStudentsRunTest, TheStruckStudentsFightBackAndThePlayerComesThrough)
{
    ASSERT_EQ(s_fight.exitCode, 0);
    ASSERT_TRUE(s_fight.summary.is_object()) << "no summary written";
    EXPECT_EQ(s_fight.summary.value("scene", ""), "arena-students");
    const std::vector<float> students = healthsOf(s_fight.summary, "Student");
    ASSERT_EQ(students.size(), 3u) << "the spawners make three students, the hidden template is not in play\n"
                                   << s_fight.summary.dump(1);
    // Only a minimum is set here. The next two tests take the actual number of knock-outs from the
    // same summary and derive their expected values from it.
    EXPECT_GE(knockedOut(students), 1) << s_fight.summary.dump(1);
    const std::vector<float> punks = healthsOf(s_fight.summary, "Punk");
    ASSERT_EQ(punks.size(), 2u);
    for (float health : punks)
        EXPECT_EQ(health, 150.0f) << "the rivals stay out of the fight";
    const std::vector<float> player = healthsOf(s_fight.summary, "Player");
    ASSERT_EQ(player.size(), 1u);
    EXPECT_LT(player[0], 100.0f) << "the students hit back";
    EXPECT_GT(player[0], 0.0f) << "a brawl with two students is no knock-out";
}

TEST_F(ArenaStudentsRunTest, EachKnockOutIsPaidAndCountedAsTheStoreShows)
{
    ASSERT_EQ(s_fight.exitCode, 0);
    const int knockOuts = knockedOut(healthsOf(s_fight.summary, "Student"));
    ASSERT_GE(knockOuts, 1) << s_fight.summary.dump(1);
    // Two knock-outs would give Money 20 and both counts 2. The comparison covers whole objects,
    // so an extra key fails as surely as a wrong number. The totals start from zero because the
    // suite's folder is new.
    const nlohmann::json expected = {
        {"Money", 10 * knockOuts}, {"KoCount_Anyone", knockOuts}, {"KoCount_Student", knockOuts}};
    // The same values are checked twice: as the run itself reports them, then as read back from
    // the store afterwards.
    EXPECT_EQ(s_fight.summary["preferencesChanged"], expected);
    ASSERT_TRUE(s_fight.prefs.is_object()) << "prefs show did not print JSON";
    EXPECT_EQ(s_fight.prefs, expected);
    // Integer division: one or two knock-outs leave the level at 0 and the third makes it 1. The
    // default of -1 makes a missing level fail even when 0 is expected.
    EXPECT_EQ(s_fight.summary.value("bloodLevel", -1), knockOuts / 3) << "every third knock-out by a prop";
}

TEST_F(ArenaStudentsRunTest, TheTraceTellsEachKnockOutAndRepeatsByteForByte)
{
    ASSERT_EQ(s_fight.exitCode, 0);
    std::vector<std::string> paid;
    // Blows are left out because their number per knock-out is not fixed; what remains must match
    // exactly and in order.
    for (const std::string& e : fightEvents(s_fight.trace))
        if (e.rfind("damage ", 0) != 0)
            paid.push_back(e);
    const int knockOuts = knockedOut(healthsOf(s_fight.summary, "Student"));
    ASSERT_GE(knockOuts, 1);
    std::vector<std::string> expected;
    // Money and counts are running totals while the pay stays at 10. For ko = 2 the lines are
    // "pays 10", "money 20", "store Money 20", then both counts at 2. Changing the order in which
    // the game writes these records breaks the comparison.
    for (int ko = 1; ko <= knockOuts; ++ko) {
        const std::string count = std::to_string(ko);
        expected.insert(expected.end(), {"knockOut Student by Player Bat pays 10", "money " + std::to_string(10 * ko),
                                         "store Money " + std::to_string(10 * ko), "store KoCount_Anyone " + count,
                                         "store KoCount_Student " + count});
    }
    EXPECT_EQ(paid, expected) << s_fight.trace;
    // This searches the raw text, so it depends on the order of the fields in a damage line and on
    // there being no spaces between them.
    EXPECT_NE(s_fight.trace.find("\"event\":\"damage\",\"victim\":\"Student\",\"attacker\":\"Player\",\"kind\":\"Bat\""),
              std::string::npos)
        << "every knock-out follows blows";

    // The repeat needs an empty store of its own. In the suite's folder, Money and the counts
    // would carry on from the first run and the traces would differ.
    test::TempStoreDir dir;
    // Script and seconds must stay equal to those in SetUpTestSuite, or the traces differ for that
    // reason alone.
    const test::HeadlessRun again = playStudentsArena(dir, "scripts/arena-students.txt", 14.0);
    ASSERT_EQ(again.exitCode, 0);
    EXPECT_EQ(again.trace, s_fight.trace) << "the same seed and script wrote another trace";
}

TEST_F(ArenaStudentsRunTest, WithoutInputEveryoneStandsAndNothingIsStored)
{
    test::TempStoreDir dir;
    const test::HeadlessRun idle = playStudentsArena(dir, "", 4.0);
    ASSERT_EQ(idle.exitCode, 0);
    // The vector holds three values of 100, so one comparison checks both the number of students
    // and their health. It also confirms the starting values that the other tests measure damage
    // against.
    EXPECT_EQ(healthsOf(idle.summary, "Student"), std::vector<float>(3, 100.0f)) << idle.summary.dump(1);
    EXPECT_EQ(healthsOf(idle.summary, "Punk"), std::vector<float>(2, 150.0f));
    EXPECT_EQ(idle.summary["preferencesChanged"], nlohmann::json::object());
}

} // namespace
} // namespace torvel
