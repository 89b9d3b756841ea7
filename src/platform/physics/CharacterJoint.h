#pragma once
// A ball joint with a cone limit: the body twists about the joint's axis within
// the twist limit and swings away from it within the two swing limits
// (degrees). Spans are kept at least 0.15 rad: narrower cone-twist limits
// jitter and never let a ragdoll sleep.
#include "platform/physics/Joint.h"

namespace torvel {

class CharacterJoint final : public Joint {
public:
    float twistLimit = 20.0f;
    float swing1Limit = 40.0f;  // about the secondary axis
    float swing2Limit = 40.0f;  // about the third axis

    std::unique_ptr<btTypedConstraint> makeConstraint(btRigidBody& own, btRigidBody& connected,
                                                      const btTransform& ownFrame,
                                                      const btTransform& connectedFrame) const override;
};

} // namespace torvel
