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
#include <vector>

namespace torvel {
namespace {

using test::ManualInputSource;

constexpr float kStep = 1.0f / 60.0f;

// Frame by frame, what a player does on the devices.
void play(ManualInputSource& device, int frame)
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

TEST(InputRecorder, ARecordingReplaysToTheSameLatchedFrames)
{
    constexpr int kFrames = 20;
    auto text = std::make_shared<std::stringstream>();
    std::vector<InputFrame> played;
    {
        Scene scene("play");
        auto& service = scene.addService<InputService>();
        auto device = service.addSource(std::make_shared<ManualInputSource>());
        service.setRecorder(std::make_unique<InputRecorder>(text, "session.txt"));
        for (int i = 0; i < kFrames; ++i) {
            play(*device, i);
            scene.runFrame(kStep);
            played.push_back(service.frame());
        }
    }

    const InputScript script = InputScript::fromText(text->str(), "session.txt");
    Scene scene("replay");
    auto& service = scene.addService<InputService>();
    service.addSource(std::make_shared<ScriptedInput>(script));
    for (int i = 0; i < kFrames; ++i) {
        scene.runFrame(kStep);
        ASSERT_EQ(service.frame(), played[i])
            << "frame " << i << "\nplayed:   " << played[i].describe() << "\nreplayed: " << service.frame().describe()
            << "\nscript:\n" << text->str();
    }
    EXPECT_TRUE(played[5].button("punchBtn").down);
    EXPECT_TRUE(played[6].button("punchBtn").up) << "the tap's release shows on the next frame";
    EXPECT_TRUE(played[7].button("punchBtn").down) << "and the second press on the one after";
}

TEST(InputRecorder, WritesOnlyChangesAndComments)
{
    auto text = std::make_shared<std::stringstream>();
    InputRecorder recorder(text, "x.txt");
    InputFrame frame;
    recorder.record(0.5, frame);  // nothing changed from rest
    frame.setAxis(touch::kJoystick, Vec2(0.0f, 1.0f));
    frame.buttonSlot(touch::kJumpBtn) = ButtonLatch{true, true, false};
    recorder.record(1.0000004, frame);
    frame.beginFrame();
    recorder.record(1.1, frame);  // still held, same axis

    const InputScript back = InputScript::fromText(text->str(), "x.txt");
    ASSERT_EQ(back.events().size(), 2u) << text->str();
    EXPECT_EQ(back.events()[0].kind, InputScriptEvent::Kind::Axis);
    EXPECT_EQ(back.events()[0].time, 1.0) << "stamped to the microsecond";
    EXPECT_EQ(back.events()[1].kind, InputScriptEvent::Kind::Down);
}

} // namespace
} // namespace torvel
