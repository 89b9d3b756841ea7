// A floating label turns as the main camera faces, keeps its turn without a
// camera, and in the fixed-roll mode takes the camera's x, y and w with z 180.
#include "game/world/UIlabelLookAt.h"
#include "platform/render/Camera.h"
#include "platform/scene/Transform.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

struct UIlabelLookAtFixture {
    test::TestWorld world;
    // The order of these members matters: the parent needs the world, and the label needs both.
    SceneObject& parent = makeParent();
    UIlabelLookAt& label = world.scene.createObject("Label", &parent).addComponent<UIlabelLookAt>();

    SceneObject& makeParent()
    {
        SceneObject& p = world.scene.createObject("Sign");
        // With the parent turned by 40 degrees, a label that took the camera's rotation as its
        // local one would end up 40 degrees off.
        p.transform().setRotation(quatFromEulerDegrees({0, 40, 0}));
        return p;
    }
    Camera& camera(const Vec3& eulerDegrees)
    {
        SceneObject& c = world.scene.createObject("MainCamera");
        c.transform().setRotation(quatFromEulerDegrees(eulerDegrees));
        Camera& cam = c.addComponent<Camera>();
        cam.isMain = true;
        return cam;
    }
};

// A quaternion and its negative are the same rotation, so the dot product may be 1 or -1 and its
// absolute value is compared.
void expectSameRotation(const Quat& actual, const Quat& expected)
{
    EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, 1e-5f);
}

TEST(UIlabelLookAt, TakesTheMainCamerasWorldRotationUnderATurnedParent)
{
    UIlabelLookAtFixture f;
    const Camera& cam = f.camera({20, -70, 0});
    f.world.frames(2);
    expectSameRotation(f.label.transform().rotation(), cam.transform().rotation());
}

TEST(UIlabelLookAt, WithoutAMainCameraKeepsItsRotation)
{
    UIlabelLookAtFixture f;
    const Quat before = f.label.transform().rotation();
    f.world.frames(2);
    expectSameRotation(f.label.transform().rotation(), before);
}

TEST(UIlabelLookAt, FixedRollModeReplacesZAndNormalises)
{
    UIlabelLookAtFixture f;
    f.label.ajust = true;
    const Quat view = f.camera({20, -70, 0}).transform().rotation();
    f.world.frames(2);
    // The 180 goes in as a raw quaternion component, not as an angle. The others are at most 1, so
    // after normalising z dominates and the label is close to a half turn about z.
    expectSameRotation(f.label.transform().rotation(), glm::normalize(Quat(view.w, view.x, view.y, 180.0f)));
}

} // namespace
} // namespace torvel
