#include "platform/physics/PhysicsDispatcher.h"

#include "platform/physics/PhysicsProxy.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace torvel {

PhysicsDispatcher::PhysicsDispatcher(btCollisionConfiguration& configuration, TriggerPairFn onTriggerPair)
    : btCollisionDispatcher(&configuration), m_onTriggerPair(std::move(onTriggerPair))
{
    setNearCallback(&PhysicsDispatcher::nearCallback);
}

void PhysicsDispatcher::nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                     const btDispatcherInfo& info)
{
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const auto* pa = static_cast<const PhysicsProxy*>(a->getUserPointer());
    const auto* pb = static_cast<const PhysicsProxy*>(b->getUserPointer());
    if ((pa && pa->trigger) || (pb && pb->trigger)) {
        static_cast<PhysicsDispatcher&>(dispatcher).m_onTriggerPair(*a, *b);
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

} // namespace torvel
