/*
 * Builds the joint as Bullet's fixed constraint and registers the type with the shared joint
 * fields alone.
 */
#include "platform/physics/FixedJoint.h"

#include "platform/physics/JointFields.h"

#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>

namespace torvel {

namespace {
const auto registeredFixedJoint = withJointFields(ComponentType<FixedJoint>("FixedJoint"));
}

std::unique_ptr<btTypedConstraint> FixedJoint::makeConstraint(btRigidBody& own, btRigidBody& connected,
                                                              const btTransform& ownFrame,
                                                              const btTransform& connectedFrame) const
{
    // The connected side goes first with its own frame, the same order ConfigurableJoint uses.
    return std::make_unique<btFixedConstraint>(connected, own, connectedFrame, ownFrame);
}

} // namespace torvel
