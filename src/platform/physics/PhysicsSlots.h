#pragma once
// The world's record of each registered physics component and the Bullet
// objects built for it. Internal to the physics world's files.
#include "platform/physics/PhysicsProxy.h"
#include "platform/physics/RigidBody.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace torvel {

class Collider;
class Joint;
class RigidBody;
class VehicleRaycaster;
class WheelCollider;

struct ColliderSlot {
    Ref<Collider> collider;
    std::unique_ptr<btCollisionShape> shape;       // null when it has no volume
    std::unique_ptr<btCollisionObject> standalone;  // a trigger, or a solid without a body
    PhysicsProxy proxy;                             // the standalone object's user data
    btTransform offset = btTransform::getIdentity();  // its centre within its object
    std::uint32_t bodyId = 0;  // the body whose shape holds it, or that carries its trigger
    std::uint64_t stamp = 0;   // placement stamp last mirrored into Bullet
    bool built = false;
    bool trigger = false;
};

// What the body's settings were when last given to Bullet, so that fields
// changed directly by game code are noticed.
struct BodySettings {
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.0f;
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotation = false;
    float sleepSpeed = 0.0f;
    float sleepAngularSpeed = 0.0f;
    bool standIn = false;
    bool operator==(const BodySettings&) const = default;
};

inline BodySettings settingsOf(const RigidBody& body)
{
    return {body.mass,           body.drag,           body.angularDrag,
            body.useGravity,     body.movesKinematically(),
            body.freezeRotation, body.sleepSpeed,     body.sleepAngularSpeed,
            body.isStandIn()};
}

// The slot registered under `id`, or nullptr.
template <class Map>
auto* slotOf(Map& map, std::uint32_t id)
{
    auto it = map.find(id);
    return it == map.end() ? nullptr : it->second.get();
}

struct VehicleSlot {
    std::unique_ptr<VehicleRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    btRaycastVehicle::btVehicleTuning tuning;
};

struct BodySlot {
    Ref<RigidBody> body;
    std::unique_ptr<btRigidBody> rigid;
    std::unique_ptr<btCollisionShape> ownShape;  // compound or empty; null when one collider's shape serves
    std::vector<std::uint32_t> solids;           // colliders in its shape, in child order
    PhysicsProxy proxy;
    BodySettings applied;
    std::uint64_t stamp = 0;
    int depth = 0;
    bool inWorld = false;
    btVector3 preLinear{0, 0, 0};  // velocities the solver starts the step from
    btVector3 preAngular{0, 0, 0};
    std::vector<std::uint32_t> wheels;
    std::unique_ptr<VehicleSlot> vehicle;
    bool vehicleDirty = false;
};

struct JointSlot {
    Ref<Joint> joint;
    std::unique_ptr<btTypedConstraint> constraint;  // null until both bodies are in the world
    std::uint32_t ownBody = 0;
    std::uint32_t connectedBody = 0;
};

struct WheelSlot {
    Ref<WheelCollider> wheel;
    std::uint32_t bodyId = 0;
    int index = -1;  // within its body's vehicle
};

} // namespace torvel
