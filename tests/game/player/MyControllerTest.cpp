/*
 * Runs a MyController inside a real scene, one frame at a time, and checks what it makes of stick
 * and button input. Each test builds its own ControllerWorld, sets input or controller fields,
 * runs frames and then reads controller.state, the rigid body or the prop buttons. Input is set
 * before frame(), because the checks read what the last frame left behind.
 */
#include "game/player/MyController.h"
#include "platform/input/InputService.h"
#include "platform/input/ManualInputSource.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/puppet/PropSlot.h"
#include "platform/scene/Scene.h"
#include "support/FrameSteps.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using test::kFrame;

// Members are initialised in the order they are declared. The scene has to stay first, because the
// input source, the body and the controller are all created through it.
struct ControllerWorld {
    Scene scene;
    std::shared_ptr<test::ManualInputSource> input =
        scene.addService<InputService>().addSource(std::make_shared<test::ManualInputSource>());
    SceneObject& body = scene.createObject("Body");
    MyController& controller = body.addComponent<MyController>();

    void frame() { scene.runFrame(kFrame); }
    // Holds the button for exactly one frame and runs another with it up, so two taps in a row
    // count as two separate presses.
    void tap(const std::string& button)
    {
        input->press(button);
        frame();
        input->release(button);
        frame();
    }
};

struct StickCase {
    Vec2 stick;
    Vec3 move;
};

class MyControllerStick : public testing::TestWithParam<StickCase> {};

// The camera is absent, so "away from the camera" is +z and its right is +x.
TEST_P(MyControllerStick, DeadZoneEachAxisAndDirectionOnly)
{
    ControllerWorld w;
    w.input->setAxis("Joystick", GetParam().stick);
    w.frame();
    const Vec3 move = w.controller.state.move;
    EXPECT_NEAR(move.x, GetParam().move.x, 1e-5f);
    EXPECT_NEAR(move.y, GetParam().move.y, 1e-5f);
    EXPECT_NEAR(move.z, GetParam().move.z, 1e-5f);
}

// Each axis is cleared on its own and what remains is scaled to length 1. {0.1, 0.9} loses x and
// becomes z = 1. {-0.6, 0.6} has length of about 0.849, and 0.6 / 0.849 gives 0.7071 on each axis.
INSTANTIATE_TEST_SUITE_P(Sticks, MyControllerStick,
                         testing::Values(StickCase{{0.1f, 0.9f}, {0, 0, 1}},     // x inside the dead zone
                                         StickCase{{0.19f, -0.19f}, {0, 0, 0}},  // both cleared
                                         StickCase{{0.2f, 0.0f}, {1, 0, 0}},     // the edge passes
                                         StickCase{{0.0f, 0.5f}, {0, 0, 1}},     // half deflection: full speed
                                         StickCase{{-0.6f, 0.6f}, {-0.70710677f, 0, 0.70710677f}}));

TEST(MyController, InsideTheDeadZoneThePhysicsPushStillUsesTheRawStick)
{
    ControllerWorld w;
    w.body.addComponent<SphereCollider>();
    auto& body = w.body.addComponent<RigidBody>();
    // Without gravity, the velocity read below is not mixed with a fall.
    body.useGravity = false;
    w.input->setAxis("Joystick", {0.19f, -0.19f});
    w.frame();
    w.frame();
    // Both axes are under the 0.2 edge, so move is exactly zero, while the same stick still drives
    // the body below.
    EXPECT_EQ(w.controller.state.move, Vec3(0.0f));
    EXPECT_LT(body.velocity().z, -0.5f);  // pushed back along its facing
}

struct SpeedCase {
    bool walkByDefault;
    int runPresses;
    float factor;
};

class MyControllerSpeed : public testing::TestWithParam<SpeedCase> {};

TEST_P(MyControllerSpeed, RunButtonSwitchesBetweenTheTwoFactors)
{
    ControllerWorld w;
    // Set before any frame has run, so it decides the pace the taps start from.
    w.controller.walkByDefault = GetParam().walkByDefault;
    for (int i = 0; i < GetParam().runPresses; ++i)
        w.tap("runBtn");
    // The stick moves only after the taps are over, so the factor measured is one that outlasts
    // the button's release.
    w.input->setAxis("Joystick", {0.0f, 1.0f});
    w.frame();
    EXPECT_NEAR(glm::length(w.controller.state.move), GetParam().factor, 1e-5f);
}

// Every press flips the pace: starting from false, 0, 1 and 2 presses give 1, 0.5 and 1, and
// starting from true, 0 and 1 presses give 0.5 and 1.
INSTANTIATE_TEST_SUITE_P(Toggles, MyControllerSpeed,
                         testing::Values(SpeedCase{false, 0, 1.0f}, SpeedCase{false, 1, 0.5f},
                                         SpeedCase{false, 2, 1.0f}, SpeedCase{true, 0, 0.5f},
                                         SpeedCase{true, 1, 1.0f}));

TEST(MyController, JumpIsAskedForEvenWhenTheCharacterCannotJumpButCrouchNeedsCanCrouch)
{
    ControllerWorld w;
    w.controller.canJump = false;
    w.controller.canCrouch = false;
    // Neither button is released in this test, so the later frames see them held rather than
    // pressed anew.
    w.input->press("jumpBtn");
    w.input->press("crouchBtn");
    w.frame();
    EXPECT_TRUE(w.controller.state.jump);
    EXPECT_FALSE(w.controller.state.crouch);
    w.frame();
    EXPECT_FALSE(w.controller.state.jump);  // only the frame it went down
    w.controller.canCrouch = true;
    w.frame();
    EXPECT_TRUE(w.controller.state.crouch);  // held
}

TEST(MyController, PropButtonsFollowTheRightHandSlotAndDropLetsGoAtOnce)
{
    ControllerWorld w;
    SceneObject& hand = w.scene.createObject("RightHand");
    auto& slot = hand.addComponent<PropSlot>();
    SceneObject& bat = w.scene.createObject("Bat");
    SceneObject& pickUp = w.scene.createObject("BtnPickUp");
    SceneObject& drop = w.scene.createObject("BtnDrop");
    w.controller.propRootRight = slot.ref<PropSlot>();
    w.controller.btnPickUpProp = pickUp.ref();
    w.controller.btnDropProp = drop.ref();
    w.frame();
    EXPECT_TRUE(pickUp.activeSelf());
    EXPECT_FALSE(drop.activeSelf());

    ASSERT_TRUE(slot.attach(bat));
    w.frame();
    EXPECT_FALSE(pickUp.activeSelf());
    EXPECT_TRUE(drop.activeSelf());

    w.input->press("dropPropBtn");
    w.frame();
    // The slot is empty within the frame of the press. The buttons are checked only after one more
    // frame.
    EXPECT_FALSE(slot.isHolding());
    w.frame();  // held on: nothing more to drop
    EXPECT_TRUE(pickUp.activeSelf());
    EXPECT_FALSE(drop.activeSelf());
}

} // namespace
} // namespace torvel
