/*
 * Checks input scripts, which are lines of text with a time, a command and its arguments. Text or
 * a file is parsed into an InputScript, a ScriptedInput source plays it into an InputService, and
 * the scene's frames decide when each event shows. The replay tests compare the latched frames by
 * index; the others check that bad text and unreadable files raise an InputScriptError naming the
 * file and line.
 */
#include "platform/input/ScriptedInput.h"

#include "platform/input/InputScriptError.h"
#include "platform/input/InputService.h"
#include "platform/scene/Scene.h"
#include "support/TempStoreDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace torvel {
namespace {

// Times may repeat but not go back. The two lines at 1.20 test a press without length, and the
// touchpad axis is never set back, so its value must last to the end of the replay.
constexpr const char* kScript = R"(# walk forward, punch, tap jump within one frame
0.50 axis Joystick 0 1
1.00 down punchBtn
1.10 up punchBtn
1.20 down jumpBtn   # pressed and released at once: still one frame of Down
1.20 up jumpBtn
1.50 axis Joystick 0 0
1.50 axis Touchpad 2.5 -1
)";

// Builds a new scene, service and source on each call, so nothing carries over between replays.
// The frames are stored by value, since the service's frame changes with every step.
std::vector<InputFrame> replay(const InputScript& script, int frames, float step)
{
    Scene scene("replay");
    auto& service = scene.addService<InputService>();
    service.addSource(std::make_shared<ScriptedInput>(script));
    std::vector<InputFrame> seen;
    for (int i = 0; i < frames; ++i) {
        scene.runFrame(step);
        seen.push_back(service.frame());
    }
    return seen;
}

TEST(ScriptedInput, ReplaysEventsOnTheFrameTheirTimeComes)
{
    const auto frames = replay(InputScript::fromText(kScript, "walk.txt"), 100, 0.02f);
    // Frame i ends at real time (i + 1) * 0.02 s.
    EXPECT_EQ(frames[23].axis("Joystick"), Vec2(0.0f));
    // 0.50 / 0.02 = 25, so frame 24 ends just when the event is due and already shows it; frame 23
    // ends at 0.48 and does not.
    EXPECT_EQ(frames[24].axis("Joystick"), Vec2(0.0f, 1.0f));
    EXPECT_TRUE(frames[49].button("punchBtn").down);
    EXPECT_TRUE(frames[53].button("punchBtn").held);
    EXPECT_TRUE(frames[54].button("punchBtn").up);
    // Both jump events fall due on this frame. It shows the press alone, and the release waits for
    // the next frame, so code that reads buttons once a frame cannot miss the tap.
    EXPECT_EQ(frames[59].button("jumpBtn"), (ButtonLatch{true, true, false}));
    EXPECT_EQ(frames[60].button("jumpBtn"), (ButtonLatch{false, false, true}));
    EXPECT_EQ(frames[74].axis("Touchpad"), Vec2(2.5f, -1.0f));
    EXPECT_EQ(frames[99].axis("Touchpad"), Vec2(2.5f, -1.0f)) << "an axis holds until set again";
}

TEST(ScriptedInput, TwoReplaysLatchTheSameSequence)
{
    const InputScript script = InputScript::fromText(kScript, "walk.txt");
    // A step that is no exact binary fraction, so rounding in the clock shows.
    const auto first = replay(script, 120, 1.0f / 60.0f);
    const auto second = replay(script, 120, 1.0f / 60.0f);
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i)
        ASSERT_EQ(first[i], second[i]) << "frame " << i << ": " << first[i].describe() << " vs " << second[i].describe();
    // Sixty rounded steps of 1/60 need not add up to exactly 1.00, yet the event must not slip to
    // the next frame.
    EXPECT_TRUE(first[59].button("punchBtn").down) << "the 60th frame at 60 frames a second ends at 1.00 s";
}

struct BadLine {
    const char* text;
    int line;
    // A piece of the message: the word that was refused, or part of the rule it broke.
    const char* mentions;
};

class InputScriptErrors : public ::testing::TestWithParam<BadLine> {};

TEST_P(InputScriptErrors, NameTheFileAndLine)
{
    const BadLine& c = GetParam();
    try {
        InputScript::fromText(c.text, "bad.txt");
        // Reached only when nothing was thrown.
        FAIL() << "accepted: " << c.text;
    } catch (const InputScriptError& e) {
        EXPECT_EQ(e.file(), "bad.txt");
        EXPECT_EQ(e.line(), c.line);
        const std::string message = e.what();
        EXPECT_NE(message.find("bad.txt:" + std::to_string(c.line) + ":"), std::string::npos) << message;
        EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InputScriptErrors,
    ::testing::Values(BadLine{"# ok\n\nsoon down jumpBtn\n", 3, "soon"},
                      BadLine{"-1 down jumpBtn\n", 1, "-1"},
                      BadLine{"1.0 press jumpBtn\n", 1, "press"},
                      BadLine{"1.0 down jumpbtn\n", 1, "jumpbtn"},
                      BadLine{"1.0 down\n", 1, "expected"},
                      BadLine{"1.0 down jumpBtn runBtn\n", 1, "one name"},
                      BadLine{"1.0 axis Stick 0 1\n", 1, "Stick"},
                      BadLine{"1.0 axis Joystick 0\n", 1, "two numbers"},
                      BadLine{"1.0 axis Joystick 0 nan\n", 1, "nan"},
                      BadLine{"2.0 down jumpBtn\n1.0 up jumpBtn\n", 2, "before"},
                      BadLine{"1.0 step -0.01\n", 1, "-0.01"},
                      BadLine{"1.0 step 0.01 0.02\n", 1, "one number"},
                      BadLine{"2.0 step 0.02\n1.0 down jumpBtn\n", 2, "before"}));

// Files that are not scripts: missing, a folder, an endless device, a line of
// a gigabyte (the first line past the limit is named, not read to its end).
TEST(InputScript, FilesThatAreNoScriptsAreErrorsNamingFileAndLine)
{
    const test::TempStoreDir dir;
    const std::filesystem::path longLine = dir.file("long-line.txt");
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // it is read. One character over the limit is enough to be refused.
    std::ofstream(longLine) << "0.5 down jumpBtn\n" << std::string(InputScript::kMaxLineLength + 1, '1') << '\n';
    const struct {
        std::filesystem::path file;
        // Zero when the failure concerns the file as a whole and no line was reached.
        int line;
        const char* words;
    } cases[] = {
        {"no/such/script.txt", 0, "cannot open"},
        {dir.path(), 0, "is a folder"},
        {"/dev/zero", 1, "line longer than 4096 characters"},
        {longLine, 2, "line longer than 4096 characters"},
    };
    for (const auto& c : cases) {
        try {
            InputScript::fromFile(c.file);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << c.file << " read as a script";
        } catch (const InputScriptError& e) {
            EXPECT_EQ(e.file(), c.file.string());
            EXPECT_EQ(e.line(), c.line) << c.file;
            EXPECT_NE(std::string(e.what()).find(c.words), std::string::npos) << e.what();
        }
    }
}

TEST(InputScript, AFileReadsLikeTheSameText)
{
    const test::TempStoreDir dir;
    const std::filesystem::path file = dir.file("script.txt");
    std::ofstream(file) << kScript;
    const InputScript fromFile = InputScript::fromFile(file);
    const InputScript fromText = InputScript::fromText(kScript, file.string());
    EXPECT_EQ(fromFile.events(), fromText.events());
    EXPECT_EQ(fromFile.steps(), fromText.steps());
    // Two empty lists would also be equal; this shows that events were really read.
    EXPECT_FALSE(fromFile.events().empty());
}

} // namespace
} // namespace torvel
