// Wheels in Bullet: the wheel colliders under a body make one raycast vehicle;
// each step gives the wheels their spring, friction, motor, brake and steering
// and places them after.
#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/CollisionFilter.h"
#include "platform/physics/PhysicsDynamicsWorld.h"
#include "platform/physics/PhysicsMath.h"
#include "platform/physics/PhysicsSlots.h"
#include "platform/physics/VehicleRaycaster.h"
#include "platform/physics/WheelCollider.h"

#include <algorithm>

namespace torvel {

void PhysicsWorld::attachWheels()
{
    m_wheelsPending = false;
    for (auto& [id, slot] : m_wheels) {
        WheelCollider* wheel = slot->wheel.get();
        if (!wheel || slot->bodyId)
            continue;
        const std::uint32_t bodyId = registeredBodyAbove(wheel->object());
        BodySlot* body = slotOf(m_bodies, bodyId);
        if (!body || !body->rigid) {
            m_wheelsPending = true;
            continue;
        }
        slot->bodyId = bodyId;
        body->wheels.push_back(id);
        body->vehicleDirty = true;
    }
    for (auto& [id, body] : m_bodies)
        if (body->vehicleDirty)
            rebuildVehicle(*body);
}

void PhysicsWorld::rebuildVehicle(BodySlot& slot)
{
    dropVehicle(slot);
    slot.vehicleDirty = false;
    std::sort(slot.wheels.begin(), slot.wheels.end());
    if (slot.wheels.empty() || !slot.rigid)
        return;
    auto vehicle = std::make_unique<VehicleSlot>();
    vehicle->raycaster = std::make_unique<VehicleRaycaster>(*m_dynamics, *slot.rigid, *m_filter);
    vehicle->vehicle = std::make_unique<btRaycastVehicle>(vehicle->tuning, slot.rigid.get(), vehicle->raycaster.get());
    btRaycastVehicle& v = *vehicle->vehicle;
    v.setCoordinateSystem(0, 1, 2);
    const btTransform bodyInverse = slot.rigid->getWorldTransform().inverse();
    int index = 0;
    for (std::uint32_t id : slot.wheels) {
        WheelSlot* ws = slotOf(m_wheels, id);
        WheelCollider* wheel = ws ? ws->wheel.get() : nullptr;
        if (!wheel)
            continue;
        const btVector3 at = bodyInverse * toBt(worldPose(wheel->transform()).position);
        btWheelInfo& info = v.addWheel(at, btVector3(0, -1, 0), btVector3(-1, 0, 0), wheel->suspensionDistance,
                                       wheel->radius, vehicle->tuning, at.z() > 0);
        info.m_maxSuspensionTravelCm = wheel->suspensionDistance * 100.0f;
        info.m_maxSuspensionForce = 1e7f;
        info.m_rollInfluence = 0.2f;
        ws->index = index++;
    }
    v.resetSuspension();
    placeWheels(v);
    slot.vehicle = std::move(vehicle);
    m_vehicles.add(slot.proxy.id, slot, slot.body.get());
    slot.rigid->setActivationState(DISABLE_DEACTIVATION);
}

void PhysicsWorld::dropVehicle(BodySlot& slot)
{
    if (!slot.vehicle)
        return;
    m_vehicles.remove(slot.proxy.id);
    slot.vehicle.reset();
    if (slot.rigid && !slot.applied.isKinematic)
        slot.rigid->forceActivationState(ACTIVE_TAG);
}

// Before the world's step rather than as an action after it: the springs'
// push then meets the step's gravity in the same step, so a car at rest reads
// as at rest instead of rising at gravity times the step. Each sub-step casts
// the wheels again against the chassis velocity the ones before left; the
// bodies around are solved once per step.
void PhysicsWorld::driveWheels(float step)
{
    m_vehicles.forEach([&](BodySlot& body) {
        const int count = wheelSubsteps(body);
        const float subStep = step / static_cast<float>(count);
        applyWheelInputs(body, subStep);
        for (int i = 0; i < count; ++i)
            body.vehicle->vehicle->updateVehicle(subStep);
    });
}

// By the car's own speed: the slowest wheel setting of one car no longer
// makes every other car, or the world, step finer.
int PhysicsWorld::wheelSubsteps(const BodySlot& body) const
{
    const float speed = body.rigid->getLinearVelocity().length();
    int steps = 1;
    for (std::uint32_t w : body.wheels)
        if (const WheelSlot* slot = slotOf(m_wheels, w))
            if (const WheelCollider* wheel = slot->wheel.get())
                steps = std::max(steps, wheel->substepsAt(speed));
    return steps;
}

void PhysicsWorld::applyWheelInputs(BodySlot& body, float subStep)
{
    btRaycastVehicle& v = *body.vehicle->vehicle;
    const float mass = std::max(body.applied.mass, 1e-3f);
    for (std::uint32_t w : body.wheels) {
        WheelSlot* ws = slotOf(m_wheels, w);
        WheelCollider* wheel = ws ? ws->wheel.get() : nullptr;
        if (!wheel || ws->index < 0 || ws->index >= v.getNumWheels())
            continue;
        btWheelInfo& info = v.getWheelInfo(ws->index);
        // Bullet's suspension works per unit of chassis mass.
        info.m_suspensionStiffness = wheel->suspensionSpring / mass;
        info.m_wheelsDampingCompression = wheel->suspensionDamper / mass;
        info.m_wheelsDampingRelaxation = wheel->suspensionDamper / mass;
        info.m_frictionSlip = wheel->friction;
        const float radius = std::max(wheel->radius, 0.01f);
        // The vehicle reads a brake as the largest impulse per sub-step,
        // and ignores it on a wheel with engine force.
        const float brake = std::max(wheel->brakeTorque, 0.0f) / radius * subStep;
        v.setBrake(brake, ws->index);
        v.applyEngineForce(brake > 0.0f ? 0.0f : wheel->motorTorque / radius, ws->index);
        v.setSteeringValue(glm::radians(wheel->steerAngle), ws->index);
    }
}

void PhysicsWorld::placeWheels(btRaycastVehicle& vehicle)
{
    // Bullet's wheel placement forgets the ground contact of the last cast;
    // the contact is what isGrounded reports, so it is kept across.
    for (int i = 0; i < vehicle.getNumWheels(); ++i) {
        btWheelInfo& info = vehicle.getWheelInfo(i);
        const bool inContact = info.m_raycastInfo.m_isInContact;
        vehicle.updateWheelTransform(i, true);
        info.m_raycastInfo.m_isInContact = inContact;
    }
}

} // namespace torvel
