/*
 * Gives the physics tests a common scale and starting scene. Objects are made inside the scene
 * passed in and returned by reference, so a test can go on to change them before it steps.
 */
#pragma once
// Small builders for physics tests: a scene stepped in fixed physics steps and
// objects with one body or collider each.
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Scene.h"

#include <string>

namespace torvel::testing_physics {

// In seconds, so 50 steps make one second.
constexpr float kStep = 0.02f;

inline void step(Scene& scene, int steps = 1) { scene.runFrames(steps, kStep); }

// One metre thick and centred at -0.5, which puts the top at y 0.
inline SceneObject& ground(Scene& scene, int layer = 0)
{
    SceneObject& o = scene.createObject("Ground");
    o.setLayer(layer);
    o.transform().setPosition({0, -0.5f, 0});
    o.addComponent<BoxCollider>().size = {200, 1, 200};
    return o;
}

inline SceneObject& ball(Scene& scene, const std::string& name, const Vec3& at, float radius = 0.5f)
{
    SceneObject& o = scene.createObject(name);
    o.transform().setPosition(at);
    o.addComponent<SphereCollider>().radius = radius;
    o.addComponent<RigidBody>();
    return o;
}

// Has no body, so it stays put unless the test adds one.
inline SceneObject& box(Scene& scene, const std::string& name, const Vec3& at, const Vec3& size, bool trigger = false)
{
    SceneObject& o = scene.createObject(name);
    o.transform().setPosition(at);
    auto& c = o.addComponent<BoxCollider>();
    c.size = size;
    c.isTrigger = trigger;
    return o;
}

} // namespace torvel::testing_physics
