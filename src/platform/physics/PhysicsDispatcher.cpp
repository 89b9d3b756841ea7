#include "platform/physics/PhysicsDispatcher.h"

#include "platform/physics/PhysicsProxy.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace torvel {

namespace {

// How many pairs ahead the trigger test asks for its memory: enough to cover
// a miss, few enough that what came in is still there when used.
constexpr std::size_t kTriggerPrefetchAhead = 8;

void prefetchTriggerSide(const btCollisionObject& object, const PhysicsProxy* proxy)
{
    __builtin_prefetch(&object.getWorldTransform());
    if (proxy && !proxy->parts.empty())
        __builtin_prefetch(proxy->parts.data());
}

} // namespace

PhysicsDispatcher::PhysicsDispatcher(btCollisionConfiguration& configuration, TriggerPairFn onTriggerPair)
    : btCollisionDispatcher(&configuration), m_onTriggerPair(std::move(onTriggerPair))
{
    setNearCallback(&PhysicsDispatcher::nearCallback);
}

void PhysicsDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairCache, const btDispatcherInfo& info,
                                                  btDispatcher* dispatcher)
{
    m_triggerPairs.clear();
    btCollisionDispatcher::dispatchAllCollisionPairs(pairCache, info, dispatcher);
    testTriggerPairs();
}

void PhysicsDispatcher::testTriggerPairs()
{
    // The world keeps the pairs it finds as a set, so their order here is free.
    const std::size_t count = m_triggerPairs.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kTriggerPrefetchAhead < count) {
            const TriggerPair& ahead = m_triggerPairs[i + kTriggerPrefetchAhead];
            prefetchTriggerSide(*ahead.a, ahead.proxyA);
            prefetchTriggerSide(*ahead.b, ahead.proxyB);
        }
        m_onTriggerPair(*m_triggerPairs[i].a, *m_triggerPairs[i].b);
    }
    m_triggerPairs.clear();
}

void PhysicsDispatcher::nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                     const btDispatcherInfo& info)
{
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const auto* pa = static_cast<const PhysicsProxy*>(a->getUserPointer());
    const auto* pb = static_cast<const PhysicsProxy*>(b->getUserPointer());
    if ((pa && pa->trigger) || (pb && pb->trigger)) {
        static_cast<PhysicsDispatcher&>(dispatcher).m_triggerPairs.push_back({a, b, pa, pb});
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

} // namespace torvel
