// Registration of the physics components: each gets an id and a slot that
// refers back to it, built at the next flush; leaving tears down what was
// built for it and what depended on it.
#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsDynamicsWorld.h"
#include "platform/physics/PhysicsMath.h"
#include "platform/physics/PhysicsSlots.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/VehicleRaycaster.h"
#include "platform/physics/WheelCollider.h"

#include <algorithm>

namespace torvel {

// Enters a component under a fresh id and returns that id, or 0 when it already holds one, so a
// second add neither makes a second slot nor marks anything pending. The pointer to member says
// which handle of the slot refers back to the component, so one body serves all four slot kinds.
template <class Slot, class C>
std::uint32_t PhysicsWorld::enlist(std::map<std::uint32_t, std::unique_ptr<Slot>>& slots, C& component,
                                   Ref<C> Slot::*handle)
{
    if (component.m_physicsId)
        return 0;
    const std::uint32_t id = nextId();
    component.m_physicsId = id;
    auto slot = std::make_unique<Slot>();
    (*slot).*handle = component.template ref<C>();
    slots.emplace(id, std::move(slot));
    return id;
}

void PhysicsWorld::addBody(RigidBody& body)
{
    if (const std::uint32_t id = enlist(m_bodies, body, &BodySlot::body))
        m_pendingBodies.insert(id);
}

void PhysicsWorld::removeBody(RigidBody& body)
{
    // The id is read before it is cleared, since everything below is keyed by it. Clearing it
    // comes ahead of the early return, so the component can enlist again even if no slot was
    // found.
    const std::uint32_t id = body.m_physicsId;
    BodySlot* slot = slotOf(m_bodies, id);
    body.m_physicsId = 0;
    if (!slot)
        return;
    m_pendingBodies.erase(id);
    // A joint counts from either end. Its slot stays registered and only what was built for it
    // goes, while Bullet's body still exists.
    for (auto& [jid, joint] : m_joints)
        if (joint->ownBody == id || joint->connectedBody == id) {
            dropJoint(*joint);
            m_jointsPending = true;
        }
    dropVehicle(*slot);
    // Wheels outlive their body: with bodyId back at 0, attachWheels looks for a body above them
    // again.
    for (std::uint32_t w : slot->wheels)
        if (WheelSlot* wheel = slotOf(m_wheels, w)) {
            wheel->bodyId = 0;
            m_wheelsPending = true;
        }
    unhomeBodyColliders(id, *slot);
    if (slot->inWorld)
        m_dynamics->removeRigidBody(slot->rigid.get());
    // The list holds plain pointers to slots, so the entry has to leave before the map destroys
    // the slot.
    m_builtBodies.remove(id);
    m_bodies.erase(id);
    m_solverIterationsDirty = true;
}

void PhysicsWorld::addCollider(Collider& collider)
{
    if (const std::uint32_t id = enlist(m_colliders, collider, &ColliderSlot::collider))
        m_pendingColliders.insert(id);
}

void PhysicsWorld::removeCollider(Collider& collider)
{
    const std::uint32_t id = collider.m_physicsId;
    collider.m_physicsId = 0;
    ColliderSlot* slot = slotOf(m_colliders, id);
    if (!slot)
        return;
    m_pendingColliders.erase(id);
    detachFromBody(id, *slot);
    dropStandalone(*slot);
    forgetCollider(id);
    m_hearing.erase(id);
    m_colliders.erase(id);
}

void PhysicsWorld::addJoint(Joint& joint)
{
    if (enlist(m_joints, joint, &JointSlot::joint))
        m_jointsPending = true;
}

void PhysicsWorld::removeJoint(Joint& joint)
{
    const std::uint32_t id = joint.m_physicsId;
    joint.m_physicsId = 0;
    if (JointSlot* slot = slotOf(m_joints, id)) {
        dropJoint(*slot);
        m_joints.erase(id);
    }
}

void PhysicsWorld::addWheel(WheelCollider& wheel)
{
    if (enlist(m_wheels, wheel, &WheelSlot::wheel))
        m_wheelsPending = true;
}

void PhysicsWorld::removeWheel(WheelCollider& wheel)
{
    const std::uint32_t id = wheel.m_physicsId;
    wheel.m_physicsId = 0;
    WheelSlot* slot = slotOf(m_wheels, id);
    if (!slot)
        return;
    // The vehicle still counts this wheel, so it is marked for rebuilding, which numbers the
    // wheels afresh in id order. With wheels 11, 12, 13 and 14 at indices 0 to 3, removing 12
    // moves 13 to index 1 and 14 to index 2.
    if (BodySlot* body = slotOf(m_bodies, slot->bodyId)) {
        std::erase(body->wheels, id);
        body->vehicleDirty = true;
        m_wheelsPending = true;
    }
    m_wheels.erase(id);
}

} // namespace torvel
