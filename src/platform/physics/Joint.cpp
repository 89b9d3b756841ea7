/*
 * Ties a joint's life to the physics world, adding it when enabled and removing it when disabled,
 * and works out the rotation of its frame.
 */
#include "platform/physics/Joint.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Scene.h"

namespace torvel {

void Joint::enabled() { PhysicsWorld::of(scene()).addJoint(*this); }

void Joint::disabled()
{
    if (PhysicsWorld* world = PhysicsWorld::find(scene()))
        world->removeJoint(*this);
}

void Joint::setConnectedBody(Ref<RigidBody> body)
{
    connectedBody = std::move(body);
    refresh();
}

void Joint::refresh()
{
    // An inactive joint is not in the world; enabled() adds it later with the fields as they are
    // then.
    if (!isActiveAndEnabled())
        return;
    PhysicsWorld& world = PhysicsWorld::of(scene());
    world.removeJoint(*this);
    world.addJoint(*this);
}

Quat Joint::frameRotation() const
{
    const float epsilon = 1e-6f;
    Vec3 x = glm::length(axis) > epsilon ? glm::normalize(axis) : Vec3(1, 0, 0);
    // Taking out the part along x leaves y square to it. With both axes (0, 1, 0) nothing is left,
    // and the fallback gives (0, 0, -1).
    Vec3 y = secondaryAxis - x * glm::dot(secondaryAxis, x);
    if (glm::length(y) < epsilon)  // parallel axes: any perpendicular will do
        y = glm::abs(x.y) < 0.9f ? glm::cross(Vec3(0, 0, 1), x) : glm::cross(x, Vec3(1, 0, 0));
    y = glm::normalize(y);
    const Vec3 z = glm::cross(x, y);
    return glm::quat_cast(glm::mat3(x, y, z));
}

} // namespace torvel
