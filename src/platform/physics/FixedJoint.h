#pragma once
// Holds the body on this object rigidly to the connected body (or to the world).
#include "platform/physics/Joint.h"

namespace torvel {

class FixedJoint final : public Joint {
public:
    std::unique_ptr<btTypedConstraint> makeConstraint(btRigidBody& own, btRigidBody& connected,
                                                      const btTransform& ownFrame,
                                                      const btTransform& connectedFrame) const override;
};

} // namespace torvel
