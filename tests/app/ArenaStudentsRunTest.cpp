// The arena with spawned students and a rival group, played by the real torvel
// binary from an input script, headless, with its progress in a temporary
// folder: three students knocked out by the player's bat are paid and counted,
// and what `torvel prefs show` reads back afterwards is what the run stored.
#include "../platform/prefs/TempStoreDir.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace torvel {
namespace {

struct StudentsRun {
    int exitCode = -1;
    nlohmann::json summary;
    nlohmann::json prefs;
};

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

std::string dataFile(const std::string& relative) { return std::string(TORVEL_SOURCE_DATA_DIR) + "/" + relative; }

nlohmann::json readJson(const std::string& file)
{
    std::ifstream in(file);
    return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
}

std::string captureOutput(const std::string& command)
{
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string out;
    if (!pipe)
        return out;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe.get()))
        out += buffer.data();
    return out;
}

StudentsRun play(const test::TempStoreDir& dir, const std::string& script, double seconds)
{
    const std::string summary = (dir.path() / "summary.json").string();
    const std::string command = quoted(TORVEL_BINARY) + " --headless --scene arena-students --seed 1 --seconds " +
                                std::to_string(seconds) + " --data-dir " + quoted(dir.path().string()) +
                                (script.empty() ? "" : " --input " + quoted(dataFile(script))) +
                                " --summary " + quoted(summary) + " >/dev/null 2>&1";
    StudentsRun run;
    run.exitCode = std::system(command.c_str());
    run.summary = readJson(summary);
    const std::string show =
        quoted(TORVEL_BINARY) + " prefs show --data-dir " + quoted(dir.path().string()) + " 2>/dev/null";
    run.prefs = nlohmann::json::parse(captureOutput(show), nullptr, false);
    return run;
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
    static inline StudentsRun s_fight;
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
    const StudentsRun idle = play(dir, "", 4.0);
    ASSERT_EQ(idle.exitCode, 0);
    EXPECT_EQ(healthsOf(idle.summary, "Student"), std::vector<float>(3, 100.0f)) << idle.summary.dump(1);
    EXPECT_EQ(healthsOf(idle.summary, "Punk"), std::vector<float>(2, 150.0f));
    EXPECT_EQ(idle.summary["preferencesChanged"], nlohmann::json::object());
}

} // namespace
} // namespace torvel
