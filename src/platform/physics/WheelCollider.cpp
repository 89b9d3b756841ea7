/*
 * Ties a wheel component to the physics world and reads its simulated state back. Enabling and
 * disabling add and remove the wheel there. The queries then look up the wheel's Bullet record
 * afresh on each call and fall back to a resting answer while there is none, so callers may ask
 * before the vehicle has been built.
 */
#include "platform/physics/WheelCollider.h"

#include "platform/physics/PhysicsMath.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/Scene.h"

#include <BulletDynamics/Vehicle/btWheelInfo.h>

#include <algorithm>
#include <numbers>

namespace torvel {

namespace {
const auto registeredWheelCollider = ComponentType<WheelCollider>("WheelCollider")
                            .field("radius", &WheelCollider::radius)
                            .field("suspensionDistance", &WheelCollider::suspensionDistance)
                            .field("suspensionSpring", &WheelCollider::suspensionSpring)
                            .field("suspensionDamper", &WheelCollider::suspensionDamper)
                            .field("friction", &WheelCollider::friction)
                            .field("motorTorque", &WheelCollider::motorTorque)
                            .field("brakeTorque", &WheelCollider::brakeTorque)
                            .field("steerAngle", &WheelCollider::steerAngle);

constexpr int kMaxSubsteps = 16;
} // namespace

void WheelCollider::enabled() { PhysicsWorld::of(scene()).addWheel(*this); }

void WheelCollider::disabled()
{
    // Uses find, which may return null, so a wheel can be disabled when the scene has no physics
    // world.
    if (PhysicsWorld* world = PhysicsWorld::find(scene()))
        world->removeWheel(*this);
}

void WheelCollider::configureVehicleSubsteps(float speedThreshold, int stepsBelow, int stepsAbove)
{
    m_speedThreshold = speedThreshold;
    // Keeps at least one step and at most kMaxSubsteps: 0 becomes 1 and 40 becomes 16.
    m_stepsBelow = std::clamp(stepsBelow, 1, kMaxSubsteps);
    m_stepsAbove = std::clamp(stepsAbove, 1, kMaxSubsteps);
}

// A speed equal to the threshold already takes the upper setting.
int WheelCollider::substepsAt(float speed) const { return speed < m_speedThreshold ? m_stepsBelow : m_stepsAbove; }

RigidBody* WheelCollider::attachedRigidbody() const
{
    // Starts at the wheel's own object and climbs through the parents. An inactive or disabled
    // body is passed over, so the nearest active one wins.
    for (SceneObject* o = &object(); o; o = o->transform().parentObject())
        if (RigidBody* body = o->getComponent<RigidBody>(); body && body->isActiveAndEnabled())
            return body;
    return nullptr;
}

bool WheelCollider::isGrounded() const
{
    // A zero id skips the world lookup, and the wheel then counts as not grounded.
    PhysicsWorld* world = m_physicsId ? PhysicsWorld::find(scene()) : nullptr;
    const btWheelInfo* info = world ? world->wheelInfo(*this) : nullptr;
    return info && info->m_raycastInfo.m_isInContact;
}

float WheelCollider::rpm() const
{
    PhysicsWorld* world = m_physicsId ? PhysicsWorld::find(scene()) : nullptr;
    const btWheelInfo* info = world ? world->wheelInfo(*this) : nullptr;
    if (!info)
        return 0.0f;
    // The rotation is the angle turned in a step: 0.2 rad over 0.02 s is 10 rad/s, or about 95.5
    // rpm.
    const float radiansPerSecond = info->m_deltaRotation / scene().clock().fixedDeltaTime();
    return radiansPerSecond * 60.0f / (2.0f * std::numbers::pi_v<float>);
}

void WheelCollider::getWorldPose(Vec3& position, Quat& rotation) const
{
    PhysicsWorld* world = m_physicsId ? PhysicsWorld::find(scene()) : nullptr;
    if (const btWheelInfo* info = world ? world->wheelInfo(*this) : nullptr) {
        position = toVec3(info->m_worldTransform.getOrigin());
        rotation = toQuat(info->m_worldTransform.getRotation());
        return;
    }
    // With no simulated wheel, it is placed at full suspension travel below the object, neither
    // steered nor spun. An unrotated object at height 1 with a travel of 0.3 puts it at 0.7.
    const WorldPose pose = worldPose(transform());
    position = pose.position - pose.rotation * Vec3(0.0f, suspensionDistance, 0.0f);
    rotation = pose.rotation;
}

} // namespace torvel
