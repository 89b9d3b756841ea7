/*
 * Carries a body component's calls to its Bullet body, which is looked up through the scene's
 * PhysicsWorld on each call and not kept here. Setters of designer fields store the value and then
 * notify the world, while velocities, forces and sleep act on the Bullet body directly. Until that
 * body is there, velocity reads fall back on the pending values, placement reads on the object's
 * transform, and forces are dropped. Forces and velocities also leave Bullet untouched while the
 * body moves kinematically.
 */
#include "platform/physics/RigidBody.h"

#include "platform/physics/PhysicsMath.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/Scene.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace torvel {

namespace {
const auto registeredRigidBody = ComponentType<RigidBody>("RigidBody")
                            .field("mass", &RigidBody::mass)
                            .field("drag", &RigidBody::drag)
                            .field("angularDrag", &RigidBody::angularDrag)
                            .field("useGravity", &RigidBody::useGravity)
                            .field("isKinematic", &RigidBody::isKinematic)
                            .field("freezeRotation", &RigidBody::freezeRotation)
                            .field("solverIterations", &RigidBody::solverIterations)
                            .field("sleepSpeed", &RigidBody::sleepSpeed)
                            .field("sleepAngularSpeed", &RigidBody::sleepAngularSpeed);

// The comma expression runs registerEnum for its effect during static initialization and leaves 0
// for the constant to hold. The numbers repeat the values of ForceMode, gap before 5 included, and
// must change along with them.
const auto registeredRigidBodyMode = (registerEnum<ForceMode>("ForceMode", {{"Force", 0},
                                                                   {"Impulse", 1},
                                                                   {"VelocityChange", 2},
                                                                   {"Acceleration", 5}}),
                             0);
} // namespace

void RigidBody::enabled() { PhysicsWorld::of(scene()).addBody(*this); }

// Uses find and accepts null, where enabled() takes the world from of() without a check.
void RigidBody::disabled()
{
    if (PhysicsWorld* world = PhysicsWorld::find(scene()))
        world->removeBody(*this);
}

// Null while unregistered or when the scene has no world, so every caller has to handle null. The
// pointer should not be kept, because removeBody takes the Bullet body out of the world.
btRigidBody* RigidBody::bullet() const
{
    PhysicsWorld* world = m_physicsId ? PhysicsWorld::find(scene()) : nullptr;
    return world ? world->bulletBody(*this) : nullptr;
}

// With no id there is nobody to tell, and the setter has already stored the value in its field.
void RigidBody::settingsChanged()
{
    if (PhysicsWorld* world = m_physicsId ? PhysicsWorld::find(scene()) : nullptr)
        world->bodySettingsChanged(*this);
}

Vec3 RigidBody::velocity() const
{
    const btRigidBody* b = bullet();
    return b ? toVec3(b->getLinearVelocity()) : m_pendingVelocity;
}

void RigidBody::setVelocity(const Vec3& v) { setVelocities(v, std::nullopt); }

Vec3 RigidBody::angularVelocity() const
{
    const btRigidBody* b = bullet();
    return b ? toVec3(b->getAngularVelocity()) : m_pendingAngularVelocity;
}

void RigidBody::setAngularVelocity(const Vec3& w) { setVelocities(std::nullopt, w); }

Vec3 RigidBody::pointVelocity(const Vec3& worldPoint) const
{
    const btRigidBody* b = bullet();
    if (!b)
        return m_pendingVelocity;
    // Bullet adds the spin's share, angular velocity cross offset, to the linear velocity. The
    // offset is taken from the centre of mass in world axes. Moving at (1, 0, 0) and turning at
    // (0, 2, 0), a point at offset (0, 0, 3) moves at (7, 0, 0).
    return toVec3(b->getVelocityInLocalPoint(toBt(worldPoint) - b->getCenterOfMassPosition()));
}

void RigidBody::setMass(float value)
{
    mass = value;
    settingsChanged();
}

void RigidBody::setKinematic(bool on)
{
    if (isKinematic == on)
        return;
    isKinematic = on;
    settingsChanged();
}

void RigidBody::setStandIn(bool on)
{
    if (m_standIn == on)
        return;
    m_standIn = on;
    settingsChanged();
}

void RigidBody::setUseGravity(bool on)
{
    useGravity = on;
    settingsChanged();
}

void RigidBody::setDrag(float linear, float angular)
{
    drag = linear;
    angularDrag = angular;
    settingsChanged();
}

void RigidBody::setFreezeRotation(bool on)
{
    freezeRotation = on;
    settingsChanged();
}

void RigidBody::setSolverIterations(int count)
{
    solverIterations = count;
    settingsChanged();
}

void RigidBody::addForce(const Vec3& force, ForceMode mode)
{
    btRigidBody* b = bullet();
    if (!b || movesKinematically())
        return;
    // Bullet divides by mass, so the two modes that ignore mass multiply by it first. At mass 4,
    // an Acceleration of 3 becomes a force of 12 and a VelocityChange of 2 an impulse of 8, which
    // give back 3 and 2.
    switch (mode) {
    case ForceMode::Force: b->applyCentralForce(toBt(force)); break;
    case ForceMode::Acceleration: b->applyCentralForce(toBt(force * mass)); break;
    case ForceMode::Impulse: b->applyCentralImpulse(toBt(force)); break;
    case ForceMode::VelocityChange: b->applyCentralImpulse(toBt(force * mass)); break;
    }
    // Bullet does not integrate a sleeping body, so without this the push would not move it.
    b->activate();
}

void RigidBody::addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode)
{
    btRigidBody* b = bullet();
    if (!b || movesKinematically())
        return;
    // The lever from the centre of mass, in world axes. A push off the centre also turns the body
    // by arm cross force: (0, 0, 10) at arm (2, 0, 0) gives a torque of (0, -20, 0).
    const btVector3 arm = toBt(worldPoint) - b->getCenterOfMassPosition();
    switch (mode) {
    case ForceMode::Force: b->applyForce(toBt(force), arm); break;
    case ForceMode::Acceleration: b->applyForce(toBt(force * mass), arm); break;
    case ForceMode::Impulse: b->applyImpulse(toBt(force), arm); break;
    case ForceMode::VelocityChange: b->applyImpulse(toBt(force * mass), arm); break;
    }
    b->activate();
}

void RigidBody::addTorque(const Vec3& torque, ForceMode mode)
{
    btRigidBody* b = bullet();
    if (!b || movesKinematically())
        return;
    switch (mode) {
    case ForceMode::Force: b->applyTorque(toBt(torque)); break;
    // Inverting the inverse inertia gives the world inertia tensor, which plays the part mass
    // plays in addForce. With an inertia of 2 about the axis, an angular acceleration of 3 needs a
    // torque of 6.
    case ForceMode::Acceleration: b->applyTorque(b->getInvInertiaTensorWorld().inverse() * toBt(torque)); break;
    case ForceMode::Impulse: b->applyTorqueImpulse(toBt(torque)); break;
    case ForceMode::VelocityChange:
        b->applyTorqueImpulse(b->getInvInertiaTensorWorld().inverse() * toBt(torque));
        break;
    }
    b->activate();
}

Vec3 RigidBody::position() const
{
    const btRigidBody* b = bullet();
    return b ? toVec3(b->getWorldTransform().getOrigin()) : worldPose(transform()).position;
}

Quat RigidBody::rotation() const
{
    const btRigidBody* b = bullet();
    return b ? toQuat(b->getWorldTransform().getRotation()) : worldPose(transform()).rotation;
}

RigidBody::Motion RigidBody::motion() const
{
    const btRigidBody* b = bullet();
    if (!b) {
        const WorldPose pose = worldPose(transform());
        return {pose.position, pose.rotation, m_pendingVelocity, m_pendingAngularVelocity};
    }
    return {toVec3(b->getWorldTransform().getOrigin()), toQuat(b->getWorldTransform().getRotation()),
            toVec3(b->getLinearVelocity()), toVec3(b->getAngularVelocity())};
}

// An empty optional leaves that velocity alone. A given one is also recorded as pending, whether
// or not a body exists, and reaches Bullet only if the body is dynamic at the moment. Waking comes
// with it, since a sleeping body would not move on its new velocity.
void RigidBody::setVelocities(const std::optional<Vec3>& velocity, const std::optional<Vec3>& angularVelocity)
{
    btRigidBody* b = bullet();
    const bool drives = b && !movesKinematically();
    if (velocity) {
        m_pendingVelocity = *velocity;
        if (drives) {
            b->setLinearVelocity(toBt(*velocity));
            b->activate();
        }
    }
    if (angularVelocity) {
        m_pendingAngularVelocity = *angularVelocity;
        if (drives) {
            b->setAngularVelocity(toBt(*angularVelocity));
            b->activate();
        }
    }
}

// Writes the object's transform only. Once the body is built, position() keeps giving the old
// place until the next sync from the scene carries the move into Bullet.
void RigidBody::movePosition(const Vec3& worldPosition) { transform().setPosition(worldPosition); }

void RigidBody::moveRotation(const Quat& worldRotation) { transform().setRotation(worldRotation); }

bool RigidBody::isSleeping() const
{
    const btRigidBody* b = bullet();
    return b && b->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::wakeUp()
{
    // The forced form also wakes a kinematic body, which the plain activate() used after a push
    // leaves alone.
    if (btRigidBody* b = bullet())
        b->activate(true);
}

void RigidBody::sleep()
{
    if (btRigidBody* b = bullet(); b && !movesKinematically()) {
        // Cleared so that the body does not resume its old motion when something wakes it.
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        // Bullet ignores this state change on a body set to DISABLE_DEACTIVATION, as
        // rebuildVehicle does to a chassis, so a car is stopped here but stays awake.
        b->setActivationState(ISLAND_SLEEPING);
    }
}

} // namespace torvel
