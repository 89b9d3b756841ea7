/*
 * Checks how presses and axis values from several input sources become the one state per frame
 * that gameplay reads. Sources are fed by hand, a latch of the service folds what they hold into
 * an InputFrame, and the static TouchControls calls read the service of the scene that ran last.
 * The edge cases run whole world frames and look from inside a component's tick, while the merging
 * cases call latch directly. Device changes have to be made before the latch or frame that is
 * meant to show them.
 */
#include "platform/input/InputService.h"

#include "ManualInputSource.h"
#include "platform/input/TouchControls.h"
#include "platform/scene/Scene.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace torvel {
namespace {

using test::ManualInputSource;

// Reads the touch controls from inside tick, where gameplay reads them.
class ControlsProbe final : public Component {
public:
    // One entry per tick, empty when nothing is pressed, so the index is the frame number.
    std::vector<std::string> seen;

protected:
    void tick() override
    {
        std::string s;
        s += TouchControls::GetButtonDown(touch::kJumpBtn) ? "D" : "";
        s += TouchControls::GetButton(touch::kJumpBtn) ? "H" : "";
        s += TouchControls::GetButtonUp(touch::kJumpBtn) ? "U" : "";
        seen.push_back(s);
    }
};

// actions and expected need the same length, because the test runs one frame per action entry.
// Trailing empty actions give delayed edges a frame to appear in.
struct EdgeCase {
    const char* what;
    // Per frame, what the device did before it: p = press, r = release.
    std::vector<std::string> actions;
    // Per frame, what gameplay sees: D = Down, H = held, U = Up.
    std::vector<std::string> expected;
};

class InputServiceEdges : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(InputServiceEdges, DownAndUpLastExactlyOneFrameEach)
{
    const EdgeCase& c = GetParam();
    test::TestWorld world;
    auto& service = world.scene.addService<InputService>();
    auto source = service.addSource(std::make_shared<ManualInputSource>());
    auto& probe = world.scene.createObject("probe").addComponent<ControlsProbe>();
    for (const std::string& frame : c.actions) {
        for (char a : frame) {
            // Any letter other than p counts as a release.
            if (a == 'p')
                source->press(std::string(touch::kJumpBtn));
            else
                source->release(std::string(touch::kJumpBtn));
        }
        world.frame();
    }
    EXPECT_EQ(probe.seen, c.expected) << c.what;
}

// A frame shows at most one change of a button, and the rest wait their turn. For "prpr" the first
// press gives DH, its release U on the next frame, the second press DH on the third and its
// release U on the fourth. In the "rp" case the new press shows one frame late, just before the
// final release.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputServiceEdges,
    ::testing::Values(
        EdgeCase{"held across frames", {"p", "", "", "r", ""}, {"DH", "H", "H", "U", ""}},
        EdgeCase{"press and release in one frame", {"pr", "", ""}, {"DH", "U", ""}},
        EdgeCase{"release and press again in one frame", {"p", "", "rp", "", "r"}, {"DH", "H", "U", "DH", "U"}},
        EdgeCase{"two taps in one frame", {"prpr", "", "", "", ""}, {"DH", "U", "DH", "U", ""}},
        EdgeCase{"a second press while held", {"p", "p", "r", ""}, {"DH", "H", "U", ""}},
        EdgeCase{"a release of a button never pressed", {"r", ""}, {"", ""}}));

TEST(InputService, ButtonStaysHeldWhileAnySourceHoldsIt)
{
    InputService service;
    auto keys = service.addSource(std::make_shared<ManualInputSource>());
    auto screen = service.addSource(std::make_shared<ManualInputSource>());
    const std::string btn(touch::kPunchBtn);

    keys->press(btn);
    service.latch({});
    screen->press(btn);
    service.latch({});
    // The latch fields are down, held and up, in that order.
    EXPECT_EQ(service.frame().button(btn), (ButtonLatch{false, true, false})) << "a second holder is no new Down";
    keys->release(btn);
    service.latch({});
    EXPECT_EQ(service.frame().button(btn), (ButtonLatch{false, true, false})) << "still held by the screen";
    screen->release(btn);
    service.latch({});
    EXPECT_EQ(service.frame().button(btn), (ButtonLatch{false, false, true}));
}

TEST(InputService, JoystickSumsSourcesWithinTheUnitCircleAndTouchpadSumsDrags)
{
    InputService service;
    auto a = service.addSource(std::make_shared<ManualInputSource>());
    auto b = service.addSource(std::make_shared<ManualInputSource>());
    // The sticks add up to (1, 1), whose length 1.414 is scaled back to 1, giving 0.7071 on both
    // axes. The touchpad is a distance and not a direction, so its sum (5, -1) stays unclamped.
    a->setAxis(std::string(touch::kJoystick), Vec2(1.0f, 0.0f));
    b->setAxis(std::string(touch::kJoystick), Vec2(0.0f, 1.0f));
    a->setAxis(std::string(touch::kTouchpad), Vec2(3.0f, 0.0f));
    b->setAxis(std::string(touch::kTouchpad), Vec2(2.0f, -1.0f));
    service.latch({});

    const Vec2 stick = service.frame().axis(touch::kJoystick);
    EXPECT_NEAR(stick.x, 0.70710677f, 1e-6f);
    EXPECT_NEAR(stick.y, 0.70710677f, 1e-6f);
    EXPECT_EQ(service.frame().axis(touch::kTouchpad), Vec2(5.0f, -1.0f));

    // The sum (0.3, 0.4) has length 0.5, so no scaling applies. Setting an axis replaces the
    // source's earlier value.
    a->setAxis(std::string(touch::kJoystick), Vec2(0.3f, 0.0f));
    b->setAxis(std::string(touch::kJoystick), Vec2(0.0f, 0.4f));
    service.latch({});
    EXPECT_EQ(service.frame().axis(touch::kJoystick), Vec2(0.3f, 0.4f)) << "inside the circle: unchanged";
}

TEST(TouchControls, ReadsZeroAndFalseWithoutAService)
{
    auto check = [] {
        EXPECT_EQ(TouchControls::GetAxis(touch::kJoystick), Vec2(0.0f));
        EXPECT_FALSE(TouchControls::GetButtonDown(touch::kJumpBtn));
        EXPECT_FALSE(TouchControls::GetButton(touch::kJumpBtn));
        EXPECT_FALSE(TouchControls::GetButtonUp(touch::kJumpBtn));
    };
    // A service left current by another test would make the first check read that one instead.
    ASSERT_EQ(InputService::current(), nullptr);
    check();
    {
        auto scene = std::make_unique<Scene>("gone");
        auto source = scene->addService<InputService>().addSource(std::make_shared<ManualInputSource>());
        source->press(std::string(touch::kJumpBtn));
        source->setAxis(std::string(touch::kJoystick), Vec2(0.0f, 1.0f));
        scene->runFrame(0.02f);
        // Shows that the input did arrive, so the zeros after the block come from the scene's end
        // and not from a press that was lost. The button is still held when the scene is
        // destroyed.
        ASSERT_TRUE(TouchControls::GetButton(touch::kJumpBtn));
    }
    check();  // the scene and its service are gone
}

TEST(TouchControls, FollowsTheSceneThatRanTheLatestFrame)
{
    Scene first("first");
    Scene second("second");
    auto a = first.addService<InputService>().addSource(std::make_shared<ManualInputSource>());
    // This service has no source, so the held kick can be seen through the first scene alone.
    second.addService<InputService>();
    a->press(std::string(touch::kKickBtn));

    first.runFrame(0.02f);
    EXPECT_TRUE(TouchControls::GetButtonDown(touch::kKickBtn));
    second.runFrame(0.02f);
    EXPECT_FALSE(TouchControls::GetButton(touch::kKickBtn));
}

} // namespace
} // namespace torvel
