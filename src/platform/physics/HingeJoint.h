#pragma once
// Lets the body turn about the joint's axis only, optionally between two
// angles (degrees). Knees and elbows of a ragdoll.
#include "platform/physics/Joint.h"

namespace torvel {

class HingeJoint final : public Joint {
public:
    bool useLimits = false;
    float minAngle = -90.0f;
    float maxAngle = 90.0f;

    std::unique_ptr<btTypedConstraint> makeConstraint(btRigidBody& own, btRigidBody& connected,
                                                      const btTransform& ownFrame,
                                                      const btTransform& connectedFrame) const override;
};

} // namespace torvel
