/*
 * Keeps a collider's place in its scene's PhysicsWorld in step with its enabled state, and finds
 * the body it moves with by walking up the parents.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Scene.h"

namespace torvel {

void Collider::enabled() { PhysicsWorld::of(scene()).addCollider(*this); }

void Collider::disabled()
{
    if (PhysicsWorld* world = PhysicsWorld::find(scene()))
        world->removeCollider(*this);
}

RigidBody* Collider::attachedRigidbody() const
{
    // Inactive bodies are passed over, so an active one further up can be found.
    for (SceneObject* o = &object(); o; o = o->transform().parentObject())
        if (RigidBody* body = o->getComponent<RigidBody>(); body && body->isActiveAndEnabled())
            return body;
    return nullptr;
}

void Collider::refresh()
{
    if (!isActiveAndEnabled())
        return;
    PhysicsWorld& world = PhysicsWorld::of(scene());
    world.removeCollider(*this);
    world.addCollider(*this);
}

} // namespace torvel
