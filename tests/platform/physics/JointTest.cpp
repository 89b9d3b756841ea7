/*
 * Lets jointed bodies fall, swing or be pushed for a fixed number of steps, then checks where they
 * ended or how they turn. Each test builds its own scene and sets the joint's fields before the
 * next step, which is when the joint is built. The checks leave small tolerances because a solved
 * joint is only nearly rigid.
 */
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsTestScene.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using namespace testing_physics;

float distance(SceneObject& a, SceneObject& b)
{
    return glm::length(a.transform().position() - b.transform().position());
}

TEST(Joints, LockedConfigurableJointHoldsABodyToTheWorld)
{
    Scene scene;
    SceneObject& held = ball(scene, "Held", {0, 5, 0});
    auto& joint = held.addComponent<ConfigurableJoint>();
    joint.setAllMotions(JointMotion::Locked, JointMotion::Locked);
    // The pivot is at y 5.5, the top of the ball, so gravity pulls on the joint for all of the two
    // seconds.
    joint.anchor = {0, 0.5f, 0};
    step(scene, 100);
    EXPECT_NEAR(held.transform().position().y, 5.0f, 0.02f);
}

TEST(Joints, FreeLinearMotionLetsTheBodyFallAlongThatAxisOnly)
{
    Scene scene;
    SceneObject& held = ball(scene, "Held", {0, 5, 0});
    auto& joint = held.addComponent<ConfigurableJoint>();
    joint.setAllMotions(JointMotion::Locked, JointMotion::Locked);
    joint.yMotion = JointMotion::Limited;
    joint.linearLimit = 1.0f;
    // The locked x axis must take up this push while y still gives way: 5 less the limit of 1 ends
    // at 4.
    held.getComponent<RigidBody>()->setVelocity({3, 0, 0});
    step(scene, 100);
    EXPECT_NEAR(held.transform().position().y, 4.0f, 0.05f);  // down to its limit
    EXPECT_NEAR(held.transform().position().x, 0.0f, 0.02f);
}

TEST(Joints, LockedJointKeepsTwoBodiesTogetherWhileTheyFallAndRoll)
{
    Scene scene;
    ground(scene);
    SceneObject& a = ball(scene, "A", {0, 3, 0});
    // Two radii of 0.5 leave a gap of 0.2, so it is the joint and not contact that keeps the
    // centres 1.2 apart.
    SceneObject& b = ball(scene, "B", {1.2f, 3, 0});
    auto& joint = b.addComponent<ConfigurableJoint>();
    joint.setAllMotions(JointMotion::Locked, JointMotion::Locked);
    joint.connectedBody = a.getComponent<RigidBody>()->ref<RigidBody>();
    a.getComponent<RigidBody>()->setVelocity({0, 0, 4});
    step(scene, 150);
    EXPECT_NEAR(distance(a, b), 1.2f, 0.02f);
    EXPECT_LT(a.transform().position().y, 1.0f);  // they did fall
}

TEST(Joints, AddedAtRunTimeHoldsAndRemovedLetsGo)
{
    Scene scene;
    SceneObject& held = ball(scene, "Held", {0, 5, 0});
    step(scene, 5);
    const float dropped = held.transform().position().y;
    // Clears the speed gained in the first five steps, so the joint starts with a ball at rest.
    held.getComponent<RigidBody>()->setVelocity({0, 0, 0});
    // Fields set after addComponent count: the joint is built at the next step.
    auto& joint = held.addComponent<FixedJoint>();
    joint.anchor = {0, 1, 0};
    step(scene, 50);
    EXPECT_NEAR(held.transform().position().y, dropped, 0.02f);
    scene.removeComponent(joint);
    step(scene, 30);
    EXPECT_LT(held.transform().position().y, dropped - 1.0f);
}

TEST(Joints, HingeTurnsOnlyAboutItsAxis)
{
    Scene scene;
    SceneObject& door = box(scene, "Door", {0.5f, 1, 0}, {1, 2, 0.1f});
    door.addComponent<RigidBody>().useGravity = false;
    auto& hinge = door.addComponent<HingeJoint>();
    hinge.anchor = {-0.5f, 0, 0};
    hinge.axis = {0, 1, 0};
    auto* body = door.getComponent<RigidBody>();
    // Builds the hinge first, so that both pushes below meet a door already held.
    step(scene);
    body->addForceAtPosition({0, 0, 2}, {1, 1, 0}, ForceMode::Impulse);
    // Seen from the hinge line, the first push turns about y and this one about z, which the hinge
    // must block.
    body->addForceAtPosition({0, 2, 0}, {1, 1, 0}, ForceMode::Impulse);
    step(scene, 10);
    const Vec3 w = body->angularVelocity();
    EXPECT_GT(std::abs(w.y), 0.5f);
    EXPECT_NEAR(w.x, 0.0f, 0.05f);
    EXPECT_NEAR(w.z, 0.0f, 0.05f);
    // The hinge line stays where it was.
    const Vec3 hingePoint = door.transform().transformPoint({-0.5f, 0, 0});
    EXPECT_NEAR(glm::length(hingePoint - Vec3(0, 1, 0)), 0.0f, 0.02f);
}

} // namespace
} // namespace torvel
