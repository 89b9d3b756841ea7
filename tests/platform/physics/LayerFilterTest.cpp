/*
 * Checks the two ways of letting bodies pass through each other: by layer, for whole groups, and
 * by pair of colliders. Each test drops something over the ground, whose top is at y 0, and reads
 * the height afterwards. A ball that still collides rests with its centre at 0.5, while one that
 * passes through is well below -1.
 */
#include "platform/physics/PhysicsTestScene.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using namespace testing_physics;

constexpr int kProps = 8;

// Steps the whole scene for 1.2 seconds, about 7 m of free fall, so other bodies in it move too
// and can be checked after the call.
float heightAfterFalling(Scene& scene, SceneObject& o)
{
    step(scene, 60);
    return o.transform().position().y;
}

TEST(LayerMatrix, SwitchedOffLayersPassThroughOthersStillCollide)
{
    Scene scene;
    PhysicsWorld& world = PhysicsWorld::of(scene);
    ground(scene);
    SceneObject& prop = ball(scene, "Prop", {0, 1, 0});
    prop.setLayer(kProps);
    SceneObject& plain = ball(scene, "Plain", {3, 1, 0});
    world.ignoreLayerCollision(kProps, 0);
    // Asked with the layers the other way round, since the switch must hold in both orders.
    EXPECT_FALSE(world.layersCollide(0, kProps));
    EXPECT_LT(heightAfterFalling(scene, prop), -1.0f);
    EXPECT_NEAR(plain.transform().position().y, 0.5f, 0.05f);
}

TEST(LayerMatrix, SwitchingOffWhileRestingDropsTheBody)
{
    Scene scene;
    ground(scene);
    SceneObject& prop = ball(scene, "Prop", {0, 0.5f, 0});
    prop.setLayer(kProps);
    step(scene, 10);
    PhysicsWorld::of(scene).ignoreLayerCollision(0, kProps);
    // The ball has been lying on the ground and may be asleep; a sleeping body would stay in place
    // even with nothing left to hold it.
    prop.getComponent<RigidBody>()->wakeUp();
    EXPECT_LT(heightAfterFalling(scene, prop), -1.0f);
}

TEST(LayerMatrix, ObjectMovedToAnIgnoredLayerAtRunTimeFalls)
{
    Scene scene;
    PhysicsWorld::of(scene).ignoreLayerCollision(0, kProps);
    ground(scene);
    SceneObject& prop = ball(scene, "Prop", {0, 0.5f, 0});
    step(scene, 10);
    // Here the matrix stays as it is and the object changes layer, so its existing contact with
    // the ground must be filtered anew.
    prop.setLayer(kProps);
    prop.getComponent<RigidBody>()->wakeUp();
    EXPECT_LT(heightAfterFalling(scene, prop), -1.0f);
}

TEST(PairIgnore, OnlyTheGivenPairPassesThroughAndItCanBeUndone)
{
    Scene scene;
    PhysicsWorld& world = PhysicsWorld::of(scene);
    SceneObject& floor = ground(scene);
    SceneObject& ghost = ball(scene, "Ghost", {0, 1, 0});
    SceneObject& solid = ball(scene, "Solid", {3, 1, 0});
    step(scene);
    world.ignoreCollision(*ghost.getComponent<Collider>(), *floor.getComponent<Collider>());
    EXPECT_TRUE(world.isCollisionIgnored(*floor.getComponent<Collider>(), *ghost.getComponent<Collider>()));
    EXPECT_LT(heightAfterFalling(scene, ghost), -1.0f);
    EXPECT_NEAR(solid.transform().position().y, 0.5f, 0.05f);

    world.ignoreCollision(*ghost.getComponent<Collider>(), *floor.getComponent<Collider>(), false);
    ghost.transform().setPosition({0, 1, 0});
    // The ball has been falling for over a second; without this it would be thrown at the floor
    // instead of dropped from 1 m.
    ghost.getComponent<RigidBody>()->setVelocity({0, 0, 0});
    EXPECT_NEAR(heightAfterFalling(scene, ghost), 0.5f, 0.05f);
}

TEST(PairIgnore, IsForgottenWhenAColliderLeavesTheWorld)
{
    Scene scene;
    PhysicsWorld& world = PhysicsWorld::of(scene);
    SceneObject& floor = ground(scene);
    SceneObject& b = ball(scene, "Ball", {0, 1, 0});
    step(scene);
    world.ignoreCollision(*b.getComponent<Collider>(), *floor.getComponent<Collider>());
    // Switching the object off takes its collider out of the world, and back on it must start with
    // no ignored pairs.
    b.setActive(false);
    b.setActive(true);
    EXPECT_FALSE(world.isCollisionIgnored(*b.getComponent<Collider>(), *floor.getComponent<Collider>()));
    EXPECT_NEAR(heightAfterFalling(scene, b), 0.5f, 0.05f);
}

// The ignore is kept by collider, so it must follow the colliders from the
// static collision objects of their own into the body added above them.
TEST(PairIgnore, FollowsTheCollidersIntoABodyAddedAboveThem)
{
    Scene scene;
    PhysicsWorld& world = PhysicsWorld::of(scene);
    SceneObject& floor = ground(scene);
    SceneObject& ghost = box(scene, "Ghost", {0, 1, 0}, {1, 1, 1});
    SceneObject& shell = scene.createObject("Shell", &ghost);
    shell.addComponent<SphereCollider>().radius = 0.5f;
    step(scene);
    world.ignoreCollision(*ghost.getComponent<Collider>(), *floor.getComponent<Collider>());
    // Both colliders end up in the one body, so either of them still meeting the floor would hold
    // the ghost up.
    world.ignoreCollision(*shell.getComponent<Collider>(), *floor.getComponent<Collider>());
    step(scene);
    ghost.addComponent<RigidBody>();
    EXPECT_LT(heightAfterFalling(scene, ghost), -1.0f);
}

} // namespace
} // namespace torvel
