/*
 * Steps small scenes and checks that placements pass both ways between scene objects and their
 * physics bodies. Simulated motion shows up in the transforms after a step, while positions and
 * fields written by test code between steps take effect in the next one, so each test writes
 * first, steps, then reads. Expected values follow from a step of 0.02 s, which makes 50 steps one
 * second. The last test compares two whole runs for exact equality.
 */
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsTestScene.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using namespace testing_physics;

TEST(BodySync, SimulatedPlacementMovesTheObjectAndItsChildren)
{
    Scene scene;
    SceneObject& b = ball(scene, "Ball", {0, 10, 0});
    SceneObject& child = scene.createObject("Child", &b);
    child.transform().setLocalPosition({0, 1, 0});
    step(scene, 50);  // one second of free fall
    // One second of fall covers 4.905 m and leaves the ball near y 5.095; the tolerance allows for
    // integrating in steps.
    EXPECT_NEAR(b.transform().position().y, 10.0f - 0.5f * 9.81f, 0.3f);
    EXPECT_NEAR(child.transform().position().y, b.transform().position().y + 1.0f, 1e-4f);
}

TEST(BodySync, TeleportedBodyKeepsItsVelocity)
{
    Scene scene;
    SceneObject& b = ball(scene, "Ball", {0, 10, 0});
    auto* body = b.getComponent<RigidBody>();
    // Without gravity the set velocity alone moves the ball, so the expected x is simple to work
    // out.
    body->useGravity = false;
    body->setVelocity({1, 0, 0});
    step(scene, 10);
    b.transform().setPosition({100, 0, 0});
    step(scene, 10);
    // Ten steps at 1 m/s add 0.2 m after the jump. Had the teleport cleared the velocity, x would
    // stay at 100 and miss the tolerance.
    EXPECT_NEAR(b.transform().position().x, 100.0f + 0.2f, 0.01f);
    EXPECT_NEAR(body->velocity().x, 1.0f, 1e-3f);
}

TEST(BodySync, ParentMovedByGameCodeCarriesAStaticChildCollider)
{
    Scene scene;
    SceneObject& platform = scene.createObject("Train");
    SceneObject& floor = box(scene, "Floor", {0, 0, 0}, {4, 1, 4});
    floor.transform().setParent(&platform);
    // Places the collider at the origin first, so that the later move has an old placement to
    // replace.
    step(scene);
    platform.transform().setPosition({50, 0, 0});
    step(scene);
    // The floor is 4 m wide and reaches only x 2 at its old place, so a hit at x 50 proves that
    // the collider followed its parent.
    auto hit = PhysicsWorld::of(scene).raycast({50, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "Floor");
}

TEST(BodySync, KinematicBodyFollowsItsObjectAndPushesDynamicOnes)
{
    Scene scene;
    SceneObject& pusher = box(scene, "Pusher", {-2, 0.5f, 0}, {1, 1, 1});
    pusher.addComponent<RigidBody>().isKinematic = true;
    ground(scene);
    SceneObject& b = ball(scene, "Ball", {0, 0.5f, 0});
    step(scene, 5);
    // Fifty moves of 0.05 m bring the pusher from x -2 to 0.5. Stepping after each one makes it a
    // steady push instead of a single jump through the ball.
    for (int i = 0; i < 50; ++i) {
        pusher.transform().setPosition(pusher.transform().position() + Vec3(0.05f, 0, 0));
        step(scene);
    }
    EXPECT_NEAR(pusher.transform().position().x, 0.5f, 1e-4f);
    // The pusher's front face ends at x 1, so a ball that started at 0 and was pushed must have
    // its centre beyond 0.9.
    EXPECT_GT(b.transform().position().x, 0.9f);
}

TEST(BodySync, SwitchingKinematicOffLetsTheBodyFall)
{
    Scene scene;
    SceneObject& b = ball(scene, "Ball", {0, 10, 0});
    auto* body = b.getComponent<RigidBody>();
    body->isKinematic = true;
    step(scene, 20);
    EXPECT_FLOAT_EQ(b.transform().position().y, 10.0f);
    body->isKinematic = false;  // a plain field write, as a ragdoll switch does
    step(scene, 20);
    // Twenty steps are 0.4 s, a fall of about 0.78 m, which ends well below 9.5.
    EXPECT_LT(b.transform().position().y, 9.5f);
}

TEST(BodySync, ForceModesGiveTheirVelocityChanges)
{
    struct Case {
        ForceMode mode;
        float expected;  // m/s after one step for 10 units on 2 kg
    };
    // With mass 2 and a step of 0.02 s, the four modes differ: 10 / 2 * 0.02 = 0.1, 10 * 0.02 =
    // 0.2, 10 / 2 = 5, and 10 unchanged.
    for (const Case c : {Case{ForceMode::Force, 0.1f}, Case{ForceMode::Acceleration, 0.2f},
                         Case{ForceMode::Impulse, 5.0f}, Case{ForceMode::VelocityChange, 10.0f}}) {
        // A new scene for each case keeps one case's velocity out of the next.
        Scene scene;
        SceneObject& b = ball(scene, "Ball", {0, 10, 0});
        auto* body = b.getComponent<RigidBody>();
        body->mass = 2.0f;
        body->useGravity = false;
        body->addForce({10, 0, 0}, c.mode);
        step(scene);
        EXPECT_NEAR(body->velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
    }
}

TEST(BodySync, ColliderShapesRestAtTheirSize)
{
    Scene scene;
    ground(scene);
    SceneObject& capsule = scene.createObject("Capsule");
    capsule.transform().setPosition({0, 3, 0});
    auto& c = capsule.addComponent<CapsuleCollider>();
    c.height = 2.0f;
    c.radius = 0.3f;
    // Keeps the capsule upright; tipped over, it would rest at its radius and not at half its
    // height.
    capsule.addComponent<RigidBody>().freezeRotation = true;
    SceneObject& hull = scene.createObject("Hull");
    hull.transform().setPosition({3, 3, 0});
    auto& mesh = hull.addComponent<MeshCollider>();
    // Pushes the eight corners of a unit cube centred on the object, which therefore rests at y
    // 0.5.
    for (float x : {-0.5f, 0.5f})
        for (float y : {-0.5f, 0.5f})
            for (float z : {-0.5f, 0.5f})
                mesh.vertices.push_back({x, y, z});
    hull.addComponent<RigidBody>();
    step(scene, 100);
    EXPECT_NEAR(capsule.transform().position().y, 1.0f, 0.03f);
    EXPECT_NEAR(hull.transform().position().y, 0.5f, 0.03f);
}

// Two runs of the same scene with the same pushes end in the same placements, bit for bit.
TEST(Determinism, SameSceneAndInputsGiveTheSamePlacements)
{
    auto run = [] {
        Scene scene;
        ground(scene);
        std::vector<SceneObject*> balls;
        // Lays the balls out in rows of five, each higher than the last: ball 7 starts at x 1.4, y
        // 5.2, z 0.3. The close spacing makes them collide, so contact solving is compared too.
        for (int i = 0; i < 30; ++i)
            balls.push_back(&ball(scene, "B", {float(i % 5) * 0.7f, 1.0f + float(i) * 0.6f, float(i / 5) * 0.3f}));
        std::vector<Vec3> placements;
        for (int s = 0; s < 200; ++s) {
            // Steps 0, 20 and so on up to 180 push balls 0 to 9 in turn, so the index stays within
            // the 30 balls.
            if (s % 20 == 0)
                balls[static_cast<std::size_t>(s / 20)]->getComponent<RigidBody>()->addForce({3, 5, 1}, ForceMode::Impulse);
            step(scene);
        }
        for (SceneObject* b : balls)
            placements.push_back(b->transform().position());
        return placements;
    };
    const auto first = run();
    const auto second = run();
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(first[i], second[i]) << i;
}

} // namespace
} // namespace torvel
