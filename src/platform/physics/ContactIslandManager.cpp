#include "platform/physics/ContactIslandManager.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

namespace torvel {

// One union-find element per collision object, at its index in the world's
// array, whatever Bullet was built with: both hooks below agree on that, and
// island building reads the object's index back from the element.
void ContactIslandManager::updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher)
{
    btCollisionObjectArray& objects = world->getCollisionObjectArray();
    initUnionFind(objects.size());
    for (int i = 0; i < objects.size(); ++i) {
        objects[i]->setIslandTag(i);
        objects[i]->setCompanionId(-1);
        objects[i]->setHitFraction(btScalar(1.0));
    }
    uniteTouching(*dispatcher);
}

void ContactIslandManager::storeIslandActivationState(btCollisionWorld* world)
{
    btCollisionObjectArray& objects = world->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        btCollisionObject& object = *objects[i];
        getUnionFind().getElement(i).m_sz = i;
        if (object.isStaticOrKinematicObject()) {
            object.setIslandTag(-1);
            object.setCompanionId(-2);
        } else {
            object.setIslandTag(getUnionFind().find(i));
            object.setCompanionId(-1);
        }
    }
}

// Joints are united by the world itself after this.
void ContactIslandManager::uniteTouching(btDispatcher& dispatcher)
{
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* a = manifold.getBody0();
        const btCollisionObject* b = manifold.getBody1();
        if (manifold.getNumContacts() > 0 && a && b && a->mergesSimulationIslands() && b->mergesSimulationIslands())
            getUnionFind().unite(a->getIslandTag(), b->getIslandTag());
    }
}

} // namespace torvel
