/*
 * Places cameras in a bare scene and checks two things without drawing: where worldToViewportPoint
 * puts points given relative to the camera's own transform, and which camera Camera::main returns.
 * The lookup is repeated on one scene while flags, activity and membership change, so each
 * expectation depends on the steps before it.
 */
#include "platform/render/Camera.h"

#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

TEST(CameraTest, ViewportPointsFollowTheCamerasOwnAxes)
{
    // Turned to face +x: its right is -z and its up stays +y.
    Scene scene;
    SceneObject& o = scene.createObject("Camera");
    o.transform().setPosition({1.0f, 2.0f, 3.0f});
    o.transform().setRotation(quatFromEulerDegrees({0.0f, 90.0f, 0.0f}));
    Camera& camera = o.addComponent<Camera>();
    const Vec3 eye = o.transform().position();
    const Vec3 ahead = camera.worldToViewportPoint(eye + o.transform().forward() * 5.0f, 1.5f);
    EXPECT_NEAR(ahead.x, 0.5f, 1e-4f);
    EXPECT_NEAR(ahead.y, 0.5f, 1e-4f);
    // The z that comes back is the distance along the view in world units, 5 here, and it turns
    // negative behind the camera.
    EXPECT_NEAR(ahead.z, 5.0f, 1e-4f);
    const Vec3 right = camera.worldToViewportPoint(eye + o.transform().forward() * 5.0f + o.transform().right(), 1.5f);
    EXPECT_GT(right.x, 0.5f) << "the transform's right is the screen's right";
    const Vec3 up = camera.worldToViewportPoint(eye + o.transform().forward() * 5.0f + Vec3(0, 1, 0), 1.5f);
    EXPECT_GT(up.y, 0.5f);
    EXPECT_LT(camera.worldToViewportPoint(eye - o.transform().forward(), 1.5f).z, 0.0f) << "behind";
}

TEST(CameraTest, TheMainCameraIsFoundAgainOnceTheOneFoundStopsBeingIt)
{
    Scene scene;
    Camera& first = scene.createObject("First").addComponent<Camera>();
    Camera& second = scene.createObject("Second").addComponent<Camera>();
    first.isMain = true;
    EXPECT_EQ(Camera::main(scene), &first);
    first.isMain = false;
    EXPECT_EQ(Camera::main(scene), nullptr);
    second.isMain = true;
    EXPECT_EQ(Camera::main(scene), &second);
    // Both cameras are flagged from here on. Switching second off must be enough to bring the
    // lookup back to first, though second was the last answer.
    first.isMain = true;
    second.object().setActive(false);
    EXPECT_EQ(Camera::main(scene), &first);
    scene.remove(first.object());
    scene.runFrame(0.02f);
    EXPECT_EQ(Camera::main(scene), nullptr) << "a removed camera is never handed out";
}

} // namespace
} // namespace torvel
