// Mirroring between the scene and Bullet: placements game code changed go into
// Bullet before a step (or a query that must see them), simulated placements
// come back after it.
#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsDynamicsWorld.h"
#include "platform/physics/PhysicsMath.h"
#include "platform/physics/PhysicsSlots.h"
#include "platform/physics/RigidBody.h"

#include <algorithm>

namespace torvel {

void PhysicsWorld::syncFromScene(BoundsRefresh bounds)
{
    m_builtBodies.forEach([&](BodySlot& body) { syncBodyFromScene(body, bounds); });
    m_standalones.forEach([&](ColliderSlot& collider) { syncColliderFromScene(collider); });
}

void PhysicsWorld::syncBodyFromScene(BodySlot& slot, BoundsRefresh bounds)
{
    RigidBody* body = slot.body.get();
    if (!body || !slot.rigid)
        return;
    if (!(settingsOf(*body) == slot.applied))
        applyBodySettings(slot);
    if (body->object().layer() != slot.proxy.layer) {
        slot.proxy.layer = body->object().layer();
        m_relayered.push_back(slot.proxy.id);
    }
    const std::uint64_t stamp = placementStamp(body->transform());
    if (stamp == slot.stamp)
        return;
    // Game code moved it: a kinematic body sweeps there (Bullet derives its
    // velocity from the move), a dynamic one is teleported, and so is a
    // stand-in, as the body it stands in for would be: a person warped into
    // a train must not strike it at the speed of the jump.
    const btTransform t = worldPose(body->transform()).bt();
    slot.rigid->setWorldTransform(t);
    if (!slot.applied.isKinematic || slot.applied.standIn) {
        slot.rigid->setInterpolationWorldTransform(t);
        slot.rigid->activate(true);
    }
    // The step refreshes the bounds of every awake body itself; doing it here
    // too puts each walking person into the broadphase tree twice a step.
    if (bounds == BoundsRefresh::Now)
        m_dynamics->updateSingleAabb(slot.rigid.get());
    slot.stamp = stamp;
    slot.depth = hierarchyDepth(body->transform());
}

void PhysicsWorld::syncColliderFromScene(ColliderSlot& slot)
{
    Collider* collider = slot.collider.get();
    if (!collider)
        return;
    if (collider->object().layer() != slot.proxy.layer) {
        slot.proxy.layer = collider->object().layer();
        slot.proxy.layerBits = LayerMask::bit(slot.proxy.layer);
        for (ColliderPart& p : slot.proxy.parts)
            p.layer = slot.proxy.layer;
        m_relayered.push_back(slot.proxy.id);
        if (slot.standalone)
            m_dynamics->roster().relayered(*slot.standalone);
    }
    const std::uint64_t stamp = placementStamp(collider->transform());
    if (stamp == slot.stamp)
        return;
    slot.standalone->setWorldTransform(worldPose(collider->transform()).bt() * slot.offset);
    m_dynamics->updateSingleAabb(slot.standalone.get());
    slot.stamp = stamp;
}

void PhysicsWorld::snapshotVelocities(float dt)
{
    const btVector3 g = m_dynamics->getGravity() * dt;
    m_builtBodies.forEach([&](BodySlot& body) {
        const bool falls = !body.applied.isKinematic && body.applied.useGravity;
        body.preLinear = body.rigid->getLinearVelocity() + (falls ? g : btVector3(0, 0, 0));
        body.preAngular = body.rigid->getAngularVelocity();
    });
}

void PhysicsWorld::syncToScene()
{
    std::vector<BodySlot*> moved;
    m_builtBodies.forEach([&](BodySlot& body) {
        if (body.inWorld && !body.applied.isKinematic && body.rigid->isActive() && body.body)
            moved.push_back(&body);
    });
    // Parents first: writing a parent moves the objects under it.
    std::stable_sort(moved.begin(), moved.end(), [](BodySlot* a, BodySlot* b) { return a->depth < b->depth; });
    for (BodySlot* body : moved) {
        const btTransform& t = body->rigid->getWorldTransform();
        body->body->transform().setPositionAndRotation(toVec3(t.getOrigin()), toQuat(t.getRotation()));
    }
    for (BodySlot* body : moved)
        body->stamp = placementStamp(body->body->transform());
    m_vehicles.forEach([](BodySlot& body) { placeWheels(*body.vehicle->vehicle); });
}

} // namespace torvel
