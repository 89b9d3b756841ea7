// A game played in a window replays headless exactly. The real torvel binary
// plays in a window (the suite runs under xvfb-run) with --record, then the
// recording is replayed with --headless --input: the summaries (clock, frames,
// every character's health and position) and the stores must agree. A script
// replayed in a window plays as it does headless. Skipped where no window can
// be opened.
#include "platform/app/Window.h"
#include "platform/input/InputScript.h"
#include "support/HeadlessRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace torvel {
namespace {

enum class Replayed { Recording, Script };

struct WindowReplayCase {
    const char* name;
    const char* scene;
    const char* script;  // under data/; empty: nobody touches the controls
    bool unevenSteps;    // the script gets a busy window's frame steps
    Replayed replayed;   // what the headless run plays
    bool framesVary;     // whether the window's frames had steps of different lengths
    double seconds;
};

void PrintTo(const WindowReplayCase& c, std::ostream* out) { *out << c.name; }

// Frame times of a window on a busy machine: jittery, a dropped frame, a stall.
constexpr std::array kBusyWindowSteps{0.0167f, 0.0113f, 0.0342f, 0.0191f, 0.0071f, 0.0406f,
                                      0.0158f, 0.0175f, 0.0333f, 0.0162f, 0.12f,   0.0149f};

// The script with a step line for every frame up to `seconds`, as a recording of
// a busy window would have it.
std::string withBusyWindowSteps(const std::string& script, const std::filesystem::path& file, double seconds)
{
    std::vector<std::pair<double, std::string>> lines;
    double clock = 0.0;
    for (std::size_t i = 0; clock < seconds + 1.0; ++i) {
        const float step = kBusyWindowSteps[i % kBusyWindowSteps.size()];
        clock += step;
        lines.emplace_back(clock, InputScript::formatStep(clock, step));
    }
    const InputScript played = InputScript::fromFile(script);
    for (const InputScriptEvent& event : played.events())
        lines.emplace_back(event.time, InputScript::formatEvent(event));
    std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::ofstream out(file);
    for (const auto& line : lines)
        out << line.second << '\n';
    return file.string();
}

std::string inputOption(const std::string& file) { return file.empty() ? "" : " --input " + test::quoted(file); }

class WindowReplayTest : public ::testing::TestWithParam<WindowReplayCase> {
protected:
    void SetUp() override
    {
        if (!Window::displayAvailable())
            GTEST_SKIP() << "no display; run the suite under xvfb-run -a";
    }
};

TEST_P(WindowReplayTest, HeadlessReplayGivesTheSameSummaryAndStore)
{
    const WindowReplayCase& c = GetParam();
    const test::TempStoreDir windowDir, headlessDir;
    const std::string scene = std::string("--scene ") + c.scene;
    std::string script = *c.script ? test::dataFile(c.script) : "";
    if (c.unevenSteps)
        script = withBusyWindowSteps(script, windowDir.path() / "busy.txt", c.seconds);
    const std::string recording = (windowDir.path() / "recording.txt").string();

    const test::HeadlessRun window =
        test::playTorvel(windowDir, scene + inputOption(script) + " --record " + test::quoted(recording), c.seconds);
    ASSERT_EQ(window.exitCode, 0);
    ASSERT_TRUE(window.summary.is_object()) << "the window run wrote no summary";
    const std::vector<float> steps = InputScript::fromFile(recording).steps();
    ASSERT_FALSE(steps.empty()) << "every frame's step is recorded";
    EXPECT_EQ(std::set<float>(steps.begin(), steps.end()).size() > 1, c.framesVary);

    // Unbounded, a recording replays for as long as it was played.
    const bool ofRecording = c.replayed == Replayed::Recording;
    const test::HeadlessRun headless =
        test::playTorvel(headlessDir, "--headless " + scene + inputOption(ofRecording ? recording : script),
                         ofRecording ? std::nullopt : std::optional<double>(c.seconds));
    ASSERT_EQ(headless.exitCode, 0);
    EXPECT_EQ(headless.summary, window.summary)
        << "window to headless: " << nlohmann::json::diff(window.summary, headless.summary).dump(1);
    ASSERT_TRUE(window.prefs.is_object()) << "prefs show did not print JSON";
    EXPECT_EQ(headless.prefs, window.prefs);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, WindowReplayTest,
    ::testing::Values(
        // Frames as long as the window took; people walk the town meanwhile.
        WindowReplayCase{"TownOnTheWindowsOwnFrameTimes", "main", "", false, Replayed::Recording, true, 4.0},
        // A fight that pays and counts knock-outs, played on a busy window's steps.
        WindowReplayCase{"ArenaFightOnUnevenSteps", "arena-students", "scripts/arena-students.txt", true,
                         Replayed::Recording, true, 7.0},
        // A script without steps runs on the fixed step in a window too.
        WindowReplayCase{"ArenaScriptPlaysAsHeadless", "arena-students", "scripts/arena-students.txt", false,
                         Replayed::Script, false, 10.5}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace torvel
