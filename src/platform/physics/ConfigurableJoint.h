#pragma once
// A joint whose three linear and three angular motions, along and about the
// joint frame's axes, are each locked, limited or free; an angular spring can
// drive it toward targetRotation (what an active ragdoll pulls its limbs with).
// Built on Bullet's 6-DOF spring joint, which settles where cone-twist jitters.
#include "platform/physics/Joint.h"

namespace torvel {

enum class JointMotion { Locked = 0, Limited = 1, Free = 2 };

class ConfigurableJoint : public Joint {
public:
    JointMotion xMotion = JointMotion::Free;
    JointMotion yMotion = JointMotion::Free;
    JointMotion zMotion = JointMotion::Free;
    JointMotion angularXMotion = JointMotion::Free;
    JointMotion angularYMotion = JointMotion::Free;
    JointMotion angularZMotion = JointMotion::Free;
    float linearLimit = 0.0f;        // metres either way, for limited linear motions
    float lowAngularXLimit = 0.0f;   // degrees
    float highAngularXLimit = 0.0f;  // degrees
    float angularYLimit = 0.0f;      // degrees either way (at most 89: Bullet's Euler middle axis)
    float angularZLimit = 0.0f;      // degrees either way
    float angularDriveSpring = 0.0f; // N·m per radian; 0 for no drive
    float angularDriveDamper = 0.0f;
    Quat targetRotation{1.0f, 0.0f, 0.0f, 0.0f};  // of the joint frame, relative to the connected side

    void setAllMotions(JointMotion linear, JointMotion angular);
    // Moves the drive's target on the built joint without rebuilding it.
    void setTargetRotation(const Quat& target);

    std::unique_ptr<btTypedConstraint> makeConstraint(btRigidBody& own, btRigidBody& connected,
                                                      const btTransform& ownFrame,
                                                      const btTransform& connectedFrame) const override;

private:
    void applyDrive(btTypedConstraint& constraint) const;
};

} // namespace torvel
