// The arena played by the real torvel binary from an input script, headless,
// with its progress in a temporary folder: the summary it writes and what
// `torvel prefs show` reads back afterwards are what a player's run leaves.
#include "../platform/prefs/TempStoreDir.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

namespace torvel {
namespace {

// The starting exitCode of -1 differs from the 0 the tests ask for, so a result that was never
// filled in cannot pass.
struct ArenaRun {
    int exitCode = -1;
    nlohmann::json summary;
    nlohmann::json prefs;
};

// Keeps a path with spaces together as one shell word. Characters inside it are not escaped, so
// the text must hold no double quotes, dollar signs or backticks.
std::string quoted(const std::string& text) { return "\"" + text + "\""; }

std::string dataFile(const std::string& relative) { return std::string(TORVEL_SOURCE_DATA_DIR) + "/" + relative; }

// A file that cannot be opened gives a null value and malformed text a discarded one, without an
// exception; is_object() is false for both.
nlohmann::json readJson(const std::string& file)
{
    std::ifstream in(file);
    return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
}

std::string captureOutput(const std::string& command)
{
    // The pointer closes the pipe with pclose on leaving the function; when popen fails it holds
    // null and the deleter is not called.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string out;
    if (!pipe)
        return out;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe.get()))
        out += buffer.data();
    return out;
}

// Runs the binary twice on the same data folder: the first process plays and writes the summary,
// the second prints the stored preferences. So prefs holds what outlived the first process, not
// what it had in memory. An empty script leaves out --input.
ArenaRun play(const test::TempStoreDir& dir, const std::string& script, double seconds)
{
    const std::string summary = (dir.path() / "summary.json").string();
    const std::string command = quoted(TORVEL_BINARY) + " --headless --scene arena --seed 1 --seconds " +
                                std::to_string(seconds) + " --data-dir " + quoted(dir.path().string()) +
                                (script.empty() ? "" : " --input " + quoted(dataFile(script))) +
                                " --summary " + quoted(summary) + " >/dev/null 2>&1";
    ArenaRun run;
    // On POSIX this is a wait status rather than the bare exit code, so only the comparison with 0
    // is meaningful.
    run.exitCode = std::system(command.c_str());
    run.summary = readJson(summary);
    const std::string show =
        quoted(TORVEL_BINARY) + " prefs show --data-dir " + quoted(dir.path().string()) + " 2>/dev/null";
    run.prefs = nlohmann::json::parse(captureOutput(show), nullptr, false);
    return run;
}

// Returns the health of the first character with this name. An absent name gives nullopt, which
// equals no number, so the comparisons in the tests fail instead of passing by default.
std::optional<float> healthOf(const nlohmann::json& summary, const std::string& name)
{
    for (const auto& c : summary.value("characters", nlohmann::json::array()))
        if (c.value("name", "") == name)
            return c.value("health", 0.0f);
    return std::nullopt;
}

class ArenaRunTest : public ::testing::Test {
protected:
    // One run for the suite: the binary plays nine seconds of fight.
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<test::TempStoreDir>();
        s_dummy = play(*s_dir, "scripts/arena-dummy.txt", 9.0);
    }
    // play has already read both results into memory, so s_dummy does not need the folder
    // afterwards.
    static void TearDownTestSuite() { s_dir.reset(); }

    static inline std::unique_ptr<test::TempStoreDir> s_dir;
    static inline ArenaRun s_dummy;
};

TEST_F(ArenaRunTest, TheBatBeatsTheDummyAheadToDeathAndLeavesTheOthers)
{
    ASSERT_EQ(s_dummy.exitCode, 0);
    // This has to stop the test before the lookups below, because value() throws on JSON that is
    // not an object.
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
    // The fallback of -1 makes a missing key fail, where a fallback of 0 would hide it.
    EXPECT_EQ(s_dummy.summary.value("bloodLevel", -1), 0);
    EXPECT_EQ(s_dummy.summary["preferencesChanged"], nlohmann::json::object());
    ASSERT_TRUE(s_dummy.prefs.is_object()) << "prefs show did not print JSON";
    EXPECT_FALSE(s_dummy.prefs.contains("Money"));
    EXPECT_FALSE(s_dummy.prefs.contains("KoCount_Anyone"));
}

TEST_F(ArenaRunTest, WithoutInputNobodyIsHurt)
{
    // A folder of its own keeps this run apart from what the suite's shared run stored.
    test::TempStoreDir dir;
    const ArenaRun idle = play(dir, "", 3.0);
    ASSERT_EQ(idle.exitCode, 0);
    for (const char* dummy : {"DummyA", "DummyB", "DummyC"})
        EXPECT_EQ(healthOf(idle.summary, dummy), 50.0f) << dummy << ": the bat alone must not hurt it";
}

} // namespace
} // namespace torvel
