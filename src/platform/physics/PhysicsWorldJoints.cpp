// Joints in Bullet: a constraint built once both of its bodies are in the
// world, dropped when either leaves.
#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsDynamicsWorld.h"
#include "platform/physics/PhysicsMath.h"
#include "platform/physics/PhysicsSlots.h"
#include "platform/physics/RigidBody.h"

namespace torvel {

void PhysicsWorld::buildJoints()
{
    // Lowered first and raised again by any joint that still waits, so a missing body holds up
    // just its own joint.
    m_jointsPending = false;
    for (auto& [id, slot] : m_joints) {
        Joint* joint = slot->joint.get();
        if (slot->constraint || !joint)
            continue;
        RigidBody* own = joint->object().getComponent<RigidBody>();
        BodySlot* ownSlot = own ? slotOf(m_bodies, own->m_physicsId) : nullptr;
        RigidBody* other = joint->connectedBody.get();
        BodySlot* otherSlot = other ? slotOf(m_bodies, other->m_physicsId) : nullptr;
        // A joint without a connected body is valid and ties its own body to the world; a
        // connected body that has no rigid yet makes the joint wait.
        if (!ownSlot || !ownSlot->rigid || (other && (!otherSlot || !otherSlot->rigid))) {
            m_jointsPending = true;  // waits for its bodies
            continue;
        }
        const WorldPose pose = worldPose(joint->transform());
        const btTransform ownFrame(toBt(joint->frameRotation()), toBt(joint->anchor * pose.scale));
        // Both frames are derived from one place in the world. An unrotated own body at x 2 with a
        // scaled anchor of 1 puts the joint at 3, which an unrotated connected body at x 5 sees as
        // -2. The fixed body sits at the origin, so it takes the world frame as it is.
        const btTransform worldFrame = ownSlot->rigid->getWorldTransform() * ownFrame;
        btRigidBody& connected = otherSlot ? *otherSlot->rigid : btTypedConstraint::getFixedBody();
        const btTransform connectedFrame =
            otherSlot ? otherSlot->rigid->getWorldTransform().inverse() * worldFrame : worldFrame;
        slot->constraint = joint->makeConstraint(*ownSlot->rigid, connected, ownFrame, connectedFrame);
        // Ids are kept rather than pointers, so dropJoint can look the bodies up even after one
        // has gone.
        slot->ownBody = own->m_physicsId;
        slot->connectedBody = other ? other->m_physicsId : 0;
        m_dynamics->addConstraint(slot->constraint.get(), !joint->enableCollision);
        ownSlot->rigid->activate(true);
    }
}

void PhysicsWorld::dropJoint(JointSlot& slot)
{
    if (!slot.constraint)
        return;
    // The world holds a raw pointer, so the constraint must leave it before being freed.
    m_dynamics->removeConstraint(slot.constraint.get());
    slot.constraint.reset();
    for (std::uint32_t b : {slot.ownBody, slot.connectedBody})
        if (BodySlot* body = slotOf(m_bodies, b); body && body->rigid)
            body->rigid->activate(true);
}

} // namespace torvel
