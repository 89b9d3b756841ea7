// Colliders in Bullet: their shapes, and their home: a part of their body's
// shape, or a collision object of their own (a trigger, or a solid without a
// body).
#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsDynamicsWorld.h"
#include "platform/physics/PhysicsMath.h"
#include "platform/physics/PhysicsSlots.h"

#include <BulletCollision/CollisionShapes/btConvexShape.h>

#include <algorithm>

namespace torvel {

// Makes the shape and offset at the object's present world scale, without placing anything. The
// slot counts as built even when makeShape gives null, so homeCollider does not try again.
void PhysicsWorld::buildCollider(std::uint32_t id, ColliderSlot& slot)
{
    Collider* collider = slot.collider.get();
    if (!collider)
        return;
    const WorldPose pose = worldPose(collider->transform());
    slot.shape = collider->makeShape(pose.scale);
    if (slot.shape) {
        slot.shape->setUserIndex(static_cast<int>(id));
    }
    // Bullet transforms carry no scale, so it goes into the shape and the centre: a centre of (0,
    // 1, 0) at scale 2 gives an offset of (0, 2, 0).
    slot.offset = btTransform(btQuaternion::getIdentity(), toBt(collider->center * pose.scale));
    slot.trigger = collider->isTrigger;
    slot.built = true;
}

// A solid under a registered body joins that body's shape; any other collider gets its own
// collision object. The id is appended to solids without a check for duplicates, so the collider
// must have left its former body first.
void PhysicsWorld::homeCollider(std::uint32_t id, ColliderSlot& slot)
{
    if (!slot.built)
        buildCollider(id, slot);
    Collider* collider = slot.collider.get();
    if (!collider)
        return;
    proxyMayChange(id);
    const std::uint32_t bodyId = registeredBodyAbove(collider->object());
    BodySlot* body = slotOf(m_bodies, bodyId);
    if (body && !slot.trigger) {
        dropStandalone(slot);
        slot.bodyId = bodyId;
        body->solids.push_back(id);
        // A body still pending just gets the collider listed; one already built is rebuilt at
        // once.
        if (body->rigid && !m_pendingBodies.contains(bodyId))
            rebuildBodyShape(bodyId, *body);
        return;
    }
    makeStandalone(id, slot, body ? bodyId : 0);
}

void PhysicsWorld::makeStandalone(std::uint32_t id, ColliderSlot& slot, std::uint32_t carrierBody)
{
    // Comes before the proxy is reset below, because dropStandalone still needs the old proxy's
    // id.
    dropStandalone(slot);
    proxyMayChange(id);
    slot.bodyId = carrierBody;
    Collider* collider = slot.collider.get();
    if (!collider || !slot.shape)
        return;  // nothing to collide with; still registeredPhysicsWorldColliders
    slot.proxy = PhysicsProxy{};
    slot.proxy.id = id;
    slot.proxy.bodyId = carrierBody;
    slot.proxy.layer = collider->object().layer();
    slot.proxy.layerBits = LayerMask::bit(slot.proxy.layer);
    slot.proxy.trigger = slot.trigger;
    slot.proxy.moving = carrierBody != 0;
    if (BodySlot* body = slotOf(m_bodies, carrierBody))
        slot.proxy.body = body->body;
    ColliderPart part;
    part.id = id;
    part.layer = slot.proxy.layer;
    part.trigger = slot.trigger;
    // A shape that is not convex still belongs to the Bullet object, but onTriggerPair passes over
    // its null part.
    part.shape = slot.shape->isConvex() ? static_cast<const btConvexShape*>(slot.shape.get()) : nullptr;
    part.collider = slot.collider;
    slot.proxy.parts = {part};

    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(slot.shape.get());
    object->setUserPointer(&slot.proxy);
    object->setFriction(collider->friction);
    object->setRestitution(collider->bounciness);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (slot.trigger)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    object->setWorldTransform(worldPose(collider->transform()).bt() * slot.offset);
    slot.stamp = placementStamp(collider->transform());
    m_dynamics->addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                                   btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    // Nothing simulates it: its bounds are refreshed when we move it.
    object->setActivationState(ISLAND_SLEEPING);
    slot.standalone = std::move(object);
    m_standalones.add(id, slot, collider);
}

// Does nothing without a collision object, so callers need not check. The world holds a raw
// pointer, so the object leaves it before being destroyed.
void PhysicsWorld::dropStandalone(ColliderSlot& slot)
{
    if (!slot.standalone)
        return;
    proxyMayChange(slot.proxy.id);
    m_dynamics->removeCollisionObject(slot.standalone.get());
    m_standalones.remove(slot.proxy.id);
    slot.standalone.reset();
}

void PhysicsWorld::detachFromBody(std::uint32_t colliderId, ColliderSlot& slot)
{
    BodySlot* body = slotOf(m_bodies, slot.bodyId);
    proxyMayChange(colliderId);
    slot.bodyId = 0;
    if (!body || std::find(body->solids.begin(), body->solids.end(), colliderId) == body->solids.end())
        return;
    std::erase(body->solids, colliderId);
    // The body's shape merely refers to the collider's, so it is rebuilt at once, before the
    // collider's shape can go.
    if (body->rigid)
        rebuildBodyShape(body->proxy.id, *body);
}

// May queue the same collider repeatedly: rehoming a trigger that has an object passes here three
// times, from homeCollider, makeStandalone and dropStandalone.
void PhysicsWorld::proxyMayChange(std::uint32_t colliderId)
{
    if (!m_ignoredColliders.involves(colliderId))
        return;
    m_ignoresMoved.push_back(colliderId);
    m_ignoresDirty = true;
}

void PhysicsWorld::forgetCollider(std::uint32_t id)
{
    m_triggers.forget(id);
    m_contacts.forget(id);
    // Read before eraseAllOf drops the partners: if 5 ignores 2 and 9, the keys of 5 with 2 and 5
    // with 9 are queued.
    for (std::uint32_t partner : m_ignoredColliders.partnersOf(id))
        m_ignoresChanged.push_back(PairTracker::key(id, partner));
    if (m_ignoredColliders.eraseAllOf(id))
        m_ignoresDirty = true;
}

} // namespace torvel
