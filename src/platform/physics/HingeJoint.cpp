/*
 * Registers the hinge's fields and builds its Bullet constraint, passing both body frames through
 * hingeFrame so that Bullet's hinge axis falls on the joint's.
 */
#include "platform/physics/HingeJoint.h"

#include "platform/physics/JointFields.h"

#include <BulletDynamics/ConstraintSolver/btHingeConstraint.h>

namespace torvel {

namespace {
const auto registeredHingeJoint = withJointFields(ComponentType<HingeJoint>("HingeJoint"))
                            .field("useLimits", &HingeJoint::useLimits)
                            .field("minAngle", &HingeJoint::minAngle)
                            .field("maxAngle", &HingeJoint::maxAngle);

// Bullet hinges turn about their frame's z axis; ours about x.
btTransform hingeFrame(const btTransform& frame)
{
    // A quarter turn about y takes (0, 0, 1) to (1, 0, 0). Multiplied on the right it acts within
    // the joint's frame, and the origin stays put.
    const btQuaternion xToZ(btVector3(0, 1, 0), SIMD_HALF_PI);
    return btTransform(frame.getRotation() * xToZ, frame.getOrigin());
}
} // namespace

std::unique_ptr<btTypedConstraint> HingeJoint::makeConstraint(btRigidBody& own, btRigidBody& connected,
                                                              const btTransform& ownFrame,
                                                              const btTransform& connectedFrame) const
{
    auto hinge = std::make_unique<btHingeConstraint>(connected, own, hingeFrame(connectedFrame),
                                                     hingeFrame(ownFrame));
    // Bullet takes a low limit above the high one as no limit at all, so the angles are ordered
    // first: 30 and -10 give -10 to 30.
    if (useLimits)
        hinge->setLimit(glm::radians(std::min(minAngle, maxAngle)), glm::radians(std::max(minAngle, maxAngle)));
    return hinge;
}

} // namespace torvel
