/*
 * Turns the per-axis motions and limits into one Bullet 6-DOF spring constraint and drives its
 * angular springs toward a target rotation. Each motion becomes a pair of bounds through rangeOf,
 * with degrees converted to radians on the way. The same drive code runs when the constraint is
 * built and when the target moves later, so both routes leave the springs in the same state.
 */
#include "platform/physics/ConfigurableJoint.h"

#include "platform/physics/JointFields.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Scene.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

namespace torvel {

namespace {
// The comma expression discards the call's result and gives the constant a 0 to hold. Within one
// file statics initialise in order, so the enum is registered before the fields below that use it.
const auto registeredConfigurableJointMotion =
    (registerEnum<JointMotion>("JointMotion", {{"Locked", 0}, {"Limited", 1}, {"Free", 2}}), 0);

const auto registeredConfigurableJoint = withJointFields(ComponentType<ConfigurableJoint>("ConfigurableJoint"))
                            .field("xMotion", &ConfigurableJoint::xMotion)
                            .field("yMotion", &ConfigurableJoint::yMotion)
                            .field("zMotion", &ConfigurableJoint::zMotion)
                            .field("angularXMotion", &ConfigurableJoint::angularXMotion)
                            .field("angularYMotion", &ConfigurableJoint::angularYMotion)
                            .field("angularZMotion", &ConfigurableJoint::angularZMotion)
                            .field("linearLimit", &ConfigurableJoint::linearLimit)
                            .field("lowAngularXLimit", &ConfigurableJoint::lowAngularXLimit)
                            .field("highAngularXLimit", &ConfigurableJoint::highAngularXLimit)
                            .field("angularYLimit", &ConfigurableJoint::angularYLimit)
                            .field("angularZLimit", &ConfigurableJoint::angularZLimit)
                            .field("angularDriveSpring", &ConfigurableJoint::angularDriveSpring)
                            .field("angularDriveDamper", &ConfigurableJoint::angularDriveDamper);

// Bullet reads a lower bound above the upper one as a free motion.
struct Range {
    float low;
    float high;
};

// Limited bounds are sorted because a reversed pair would read as free: 30 and -10 become -10 to
// 30. Free leaves the switch and gets 1 and -1, reversed on purpose.
Range rangeOf(JointMotion motion, float low, float high)
{
    switch (motion) {
    case JointMotion::Locked: return {0.0f, 0.0f};
    case JointMotion::Limited: return {std::min(low, high), std::max(low, high)};
    case JointMotion::Free: break;
    }
    return {1.0f, -1.0f};
}

constexpr float kMaxMiddleAxis = 89.0f;
} // namespace

void ConfigurableJoint::setAllMotions(JointMotion linear, JointMotion angular)
{
    xMotion = yMotion = zMotion = linear;
    angularXMotion = angularYMotion = angularZMotion = angular;
}

std::unique_ptr<btTypedConstraint> ConfigurableJoint::makeConstraint(btRigidBody& own, btRigidBody& connected,
                                                                     const btTransform& ownFrame,
                                                                     const btTransform& connectedFrame) const
{
    // Connected side first: the joint measures this body's frame against it.
    auto joint = std::make_unique<btGeneric6DofSpring2Constraint>(connected, own, connectedFrame, ownFrame);
    const Range x = rangeOf(xMotion, -linearLimit, linearLimit);
    const Range y = rangeOf(yMotion, -linearLimit, linearLimit);
    const Range z = rangeOf(zMotion, -linearLimit, linearLimit);
    joint->setLinearLowerLimit(btVector3(x.low, y.low, z.low));
    joint->setLinearUpperLimit(btVector3(x.high, y.high, z.high));
    // A limit of -120 becomes 89, so the axis swings 89 degrees either way. The other two angular
    // axes are not clamped here.
    const float ay = std::min(std::abs(angularYLimit), kMaxMiddleAxis);
    const Range ax = rangeOf(angularXMotion, glm::radians(lowAngularXLimit), glm::radians(highAngularXLimit));
    const Range ayr = rangeOf(angularYMotion, -glm::radians(ay), glm::radians(ay));
    const Range az = rangeOf(angularZMotion, -glm::radians(angularZLimit), glm::radians(angularZLimit));
    joint->setAngularLowerLimit(btVector3(ax.low, ayr.low, az.low));
    joint->setAngularUpperLimit(btVector3(ax.high, ayr.high, az.high));
    applyDrive(*joint);
    return joint;
}

void ConfigurableJoint::setTargetRotation(const Quat& target)
{
    // Stored even when no constraint exists yet, since makeConstraint applies the drive from this
    // field.
    targetRotation = target;
    if (PhysicsWorld* world = physicsId() ? PhysicsWorld::find(scene()) : nullptr)
        if (btTypedConstraint* built = world->bulletJoint(*this))
            applyDrive(*built);
}

void ConfigurableJoint::applyDrive(btTypedConstraint& constraint) const
{
    // The cast is unchecked and relies on makeConstraint building this type; a subclass that
    // overrides it must return the same one.
    auto& joint = static_cast<btGeneric6DofSpring2Constraint&>(constraint);
    const bool on = angularDriveSpring > 0.0f;
    const Vec3 euler = glm::eulerAngles(targetRotation);
    for (int i = 0; i < 3; ++i) {
        // Bullet numbers the linear axes 0 to 2 and the angular ones 3 to 5. With a spring of 0
        // the axis is switched off and the damper has no effect.
        joint.enableSpring(3 + i, on);
        if (!on)
            continue;
        joint.setStiffness(3 + i, angularDriveSpring);
        joint.setDamping(3 + i, angularDriveDamper);
        joint.setEquilibriumPoint(3 + i, euler[i]);
    }
}

} // namespace torvel
