/*
 * Registers the joint's limits, given in degrees, and builds a Bullet cone-twist constraint from
 * them.
 */
#include "platform/physics/CharacterJoint.h"

#include "platform/physics/JointFields.h"

#include <BulletDynamics/ConstraintSolver/btConeTwistConstraint.h>

namespace torvel {

namespace {
const auto registeredCharacterJoint = withJointFields(ComponentType<CharacterJoint>("CharacterJoint"))
                            .field("twistLimit", &CharacterJoint::twistLimit)
                            .field("swing1Limit", &CharacterJoint::swing1Limit)
                            .field("swing2Limit", &CharacterJoint::swing2Limit);

constexpr float kMinSpan = 0.15f;

// The sign is dropped and the result, in radians, is kept at 0.15 or more: -30 degrees gives about
// 0.52, while 0 gives 0.15, about 8.6 degrees.
float span(float degrees) { return std::max(glm::radians(std::abs(degrees)), kMinSpan); }
} // namespace

std::unique_ptr<btTypedConstraint> CharacterJoint::makeConstraint(btRigidBody& own, btRigidBody& connected,
                                                                  const btTransform& ownFrame,
                                                                  const btTransform& connectedFrame) const
{
    // The connected body is Bullet's body A and the own body is B; each frame must keep the same
    // position as its body, or the anchors would be swapped.
    auto cone = std::make_unique<btConeTwistConstraint>(connected, own, connectedFrame, ownFrame);
    // Bullet's first swing span turns about the frame's z axis, the second about y.
    cone->setLimit(span(swing2Limit), span(swing1Limit), span(twistLimit));
    return cone;
}

} // namespace torvel
