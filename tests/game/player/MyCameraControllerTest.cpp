/*
 * Runs the orbit camera on scripted input and checks its angles, their clamping and how close a
 * wall brings it to its target. Here y is the pitch, with a top limit of 80, and x is the yaw,
 * which may run past 360. A frame applies input and limits to the angles at once, but the distance
 * moves out gradually, so the wall tests run many frames. The last case sets the same angles
 * through a second component on the camera object.
 */
#include "game/player/MyAssetCameraController.h"
#include "game/player/MyCameraController.h"
#include "platform/input/InputService.h"
#include "platform/input/ManualInputSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "support/FrameSteps.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using test::kFrame;
constexpr int kWallLayer = 9;

struct CameraWorld {
    Scene scene;
    // Built from the scene, as are the objects below, so the scene has to stay the first member:
    // members are initialised in the order of their declaration.
    std::shared_ptr<test::ManualInputSource> input =
        scene.addService<InputService>().addSource(std::make_shared<test::ManualInputSource>());
    SceneObject& target = scene.createObject("Target");
    SceneObject& cameraObject = scene.createObject("Camera");
    MyCameraController* controller = nullptr;

    explicit CameraWorld(float startPitch = 0.0f)
    {
        // The rotation has to be set before the controller is added, because the controller takes
        // its start angles while it is being created; a test can read y before any frame.
        cameraObject.transform().setRotation(glm::angleAxis(glm::radians(startPitch), Vec3(1, 0, 0)));
        cameraObject.addComponent<Camera>().isMain = true;
        controller = &cameraObject.addComponent<MyCameraController>();
        controller->target = target.ref();
        controller->lockCursor = false;
    }
    void frames(int n) { scene.runFrames(n, kFrame); }
};

TEST(MyCameraController, StartAnglesRunFrom0To360SoAnUpwardPitchClampsToTheTop)
{
    CameraWorld w(-10.0f);  // 10 degrees upward, read back as 350
    EXPECT_NEAR(w.controller->y, 350.0f, 1e-3f);
    // The frame clamps 350 as it stands, without first turning it into -10, so it lands on 80.
    w.frames(1);
    EXPECT_FLOAT_EQ(w.controller->y, 80.0f);
}

TEST(MyCameraController, PitchStaysAtItsLimitAndYawIsNeverWrapped)
{
    CameraWorld w;
    w.controller->y = 80.0f;
    w.controller->x = 400.0f;
    w.input->setAxis("Touchpad", {10.0f, -5.0f});  // a drag down and right
    w.frames(1);
    EXPECT_FLOAT_EQ(w.controller->y, 80.0f);
    // Yaw gains 3.5 for each unit of drag: 400 + 10 * 3.5 = 435, not 75.
    EXPECT_FLOAT_EQ(w.controller->x, 435.0f);
}

TEST(MyCameraController, ClampAngleWrapsOnceThenClamps)
{
    // -370 + 360 = -10 and 370 - 360 = 10 both fit the range. 350 lies within one turn, so it is
    // not wrapped and is cut to 80.
    EXPECT_FLOAT_EQ(MyCameraController::ClampAngle(-370.0f, -20.0f, 80.0f), -10.0f);
    EXPECT_FLOAT_EQ(MyCameraController::ClampAngle(370.0f, -20.0f, 80.0f), 10.0f);
    EXPECT_FLOAT_EQ(MyCameraController::ClampAngle(350.0f, -20.0f, 80.0f), 80.0f);
}

TEST(MyCameraController, AWallBehindPullsTheCameraInAndItGoesBackOutWhenTheWallGoes)
{
    CameraWorld w;
    SceneObject& wall = w.scene.createObject("Wall");
    wall.setLayer(kWallLayer);
    // The pivot is at z 0.5; the wall's face 3 m behind it.
    wall.transform().setPosition({0, 1.5f, 0.5f - 3.0f - 0.5f});
    wall.addComponent<BoxCollider>().size = {20, 20, 1};
    w.controller->blockingLayers = static_cast<std::int32_t>(LayerMask::bit(kWallLayer));
    w.frames(60);
    // The camera keeps 0.5 m off the wall: 3 m of room less 0.5 gives 2.5, which from the pivot at
    // z 0.5 puts it at z -2.
    EXPECT_NEAR(w.controller->blockedDistance(), 2.5f, 0.05f);
    EXPECT_NEAR(w.controller->distance, 2.5f, 0.05f);
    EXPECT_NEAR(w.cameraObject.transform().position().z, 0.5f - 2.5f, 0.06f);

    w.scene.remove(wall);
    w.frames(2);
    EXPECT_FLOAT_EQ(w.controller->blockedDistance(), 10.0f);
    const float before = w.controller->distance;
    w.frames(1);
    EXPECT_GT(w.controller->distance, before);  // back out at the zoom speed, not at once
    EXPECT_LT(w.controller->distance, 10.0f);
}

TEST(MyCameraController, EveryLayerInTheMaskSwitchesBlockingOff)
{
    CameraWorld w;
    SceneObject& wall = w.scene.createObject("Wall");
    wall.transform().setPosition({0, 1.5f, -3.0f});
    wall.addComponent<BoxCollider>().size = {20, 20, 1};
    // -1 sets every bit of the mask. The wall stands where it did in the test above, yet the
    // camera keeps its full distance of 10.
    w.controller->blockingLayers = -1;
    w.frames(30);
    EXPECT_FLOAT_EQ(w.controller->distance, 10.0f);
}

TEST(MyAssetCameraController, LookForwardSwingsBehindTheCharacter)
{
    CameraWorld w;
    SceneObject& character = w.scene.createObject("Character");
    character.transform().setRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)));
    auto& look = w.cameraObject.addComponent<MyAsset::CameraController>();
    look.m_rotateTarget = character.ref();
    w.frames(1);
    // The angles change inside the call, with no frame after it: yaw takes the character's 90
    // degrees and pitch becomes 10.
    look.LookForward();
    EXPECT_NEAR(w.controller->x, 90.0f, 1e-3f);
    EXPECT_FLOAT_EQ(w.controller->y, 10.0f);
}

} // namespace
} // namespace torvel
