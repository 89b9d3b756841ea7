#include "platform/input/InputRecorder.h"

#include "ManualInputSource.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputService.h"
#include "platform/input/ScriptedInput.h"
#include "platform/input/TouchControlNames.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace torvel {
namespace {

using test::ManualInputSource;

constexpr float kDisplayStep = 1.0f / 60.0f;

// Frame by frame, what a player does on the devices.
void playFrame(ManualInputSource& device, int frame)
{
    const std::string joystick(touch::kJoystick), touchpad(touch::kTouchpad);
    switch (frame) {
    case 3: device.setAxis(joystick, Vec2(0.3f, 0.9f)); break;
    case 5: device.press("punchBtn"); device.release("punchBtn"); device.press("punchBtn"); break;
    case 6: device.setAxis(touchpad, Vec2(1.25f, -0.5f)); device.press("guardBtn"); break;
    case 7: device.setAxis(touchpad, Vec2(0.0f)); device.release("punchBtn"); break;
    case 9: device.setAxis(joystick, Vec2(3.0f, 4.0f)); break;  // clamped to (0.6, 0.8)
    case 12: device.release("guardBtn"); device.setAxis(joystick, Vec2(0.0f)); break;
    default: break;
    }
}

struct Session {
    std::string text;
    std::vector<InputFrame> frames;
    std::vector<double> times;  // the real clock at each frame
};

// Plays the devices for one frame per step, recording what the controls latch.
Session recordSession(const std::vector<float>& steps)
{
    Session session;
    auto text = std::make_shared<std::stringstream>();
    Scene scene("play");
    auto& service = scene.addService<InputService>();
    auto device = service.addSource(std::make_shared<ManualInputSource>());
    service.setRecorder(std::make_unique<InputRecorder>(text, "session.txt"));
    for (std::size_t i = 0; i < steps.size(); ++i) {
        playFrame(*device, static_cast<int>(i));
        scene.runFrame(steps[i]);
        session.frames.push_back(service.frame());
        session.times.push_back(scene.clock().exactRealtime());
    }
    session.text = text->str();
    return session;
}

// Replays a recording as a run does: each frame by the next recorded step,
// else by `fixedStep`, and checks every frame against the played one.
void expectReplayMatches(const Session& played, float fixedStep)
{
    auto script = std::make_shared<ScriptedInput>(InputScript::fromText(played.text, "session.txt"));
    Scene scene("replay");
    auto& service = scene.addService<InputService>();
    service.setReplay(script);
    for (std::size_t i = 0; i < played.frames.size(); ++i) {
        scene.runFrame(script->takeStep().value_or(fixedStep));
        ASSERT_EQ(scene.clock().exactRealtime(), played.times[i]) << "frame " << i;
        ASSERT_EQ(service.frame(), played.frames[i])
            << "frame " << i << "\nplayed:   " << played.frames[i].describe()
            << "\nreplayed: " << service.frame().describe() << "\nscript:\n" << played.text;
    }
    EXPECT_FALSE(script->takeStep()) << "one step a frame, no more";
}

TEST(InputRecorder, ARecordingReplaysToTheSameLatchedFrames)
{
    const Session played = recordSession(std::vector<float>(20, kDisplayStep));
    expectReplayMatches(played, kDisplayStep);
    EXPECT_TRUE(played.frames[5].button("punchBtn").down);
    EXPECT_TRUE(played.frames[6].button("punchBtn").up) << "the tap's release shows on the next frame";
    EXPECT_TRUE(played.frames[7].button("punchBtn").down) << "and the second press on the one after";
}

// A window's frames last what they took: uneven, sometimes long after a
// stall, sometimes far shorter than the fixed step a replay would otherwise use.
TEST(InputRecorder, UnevenFramesReplayOnTheirRecordedSteps)
{
    const std::vector<float> steps{0.0171234f, 0.0093f, 0.25f,  0.0166667f, 0.0012f, 0.0334f, 0.0165f,
                                   0.0168f,    0.1f,    0.0001f, 0.02f,     0.0159f, 0.0173f, 0.05f};
    const Session played = recordSession(steps);
    const InputScript script = InputScript::fromText(played.text, "session.txt");
    EXPECT_EQ(script.steps(), steps) << "every step read back bit for bit\n" << played.text;
    expectReplayMatches(played, 1.0f / 60.0f);
}

TEST(InputRecorder, WritesOnlyChangesAndComments)
{
    auto text = std::make_shared<std::stringstream>();
    InputRecorder recorder(text, "x.txt");
    InputFrame frame;
    recorder.record({0.5, 0.5f}, frame);  // nothing changed from rest
    frame.setAxis(touch::kJoystick, Vec2(0.0f, 1.0f));
    frame.buttonSlot(touch::kJumpBtn) = ButtonLatch{true, true, false};
    recorder.record({1.0000004, 0.5000004f}, frame);
    frame.beginFrame();
    recorder.record({1.1, 0.1f}, frame);  // still held, same axis

    const InputScript back = InputScript::fromText(text->str(), "x.txt");
    EXPECT_EQ(back.steps(), (std::vector<float>{0.5f, 0.5000004f, 0.1f})) << "a step for every frame";
    ASSERT_EQ(back.events().size(), 2u) << text->str();
    EXPECT_EQ(back.events()[0].kind, InputScriptEvent::Kind::Axis);
    EXPECT_EQ(back.events()[0].time, 1.0) << "stamped to the microsecond";
    EXPECT_EQ(back.events()[1].kind, InputScriptEvent::Kind::Down);
}

} // namespace
} // namespace torvel
