#include "platform/physics/PhysicsDispatcher.h"

#include "platform/physics/PhysicsProxy.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace torvel {

namespace {

// The trigger test reads, for each side, the object's placement, the proxy,
// its parts and their shapes: each found through the one before, and each a
// miss in a crowd. They are asked for in stages, each some pairs before the
// next needs what the one before brought in: enough pairs ahead to cover a
// miss, few enough that what came in is still there when used.
constexpr std::size_t kProxyAhead = 12;
constexpr std::size_t kPartsAhead = 8;
constexpr std::size_t kShapeAhead = 4;

void prefetchPlacementAndProxy(const btCollisionObject& object, const PhysicsProxy* proxy)
{
    const auto* placement = reinterpret_cast<const char*>(&object.getWorldTransform());
    __builtin_prefetch(placement);
    __builtin_prefetch(placement + sizeof(btTransform) - 1);
    __builtin_prefetch(proxy);
}

void prefetchParts(const PhysicsProxy* proxy)
{
    if (proxy && !proxy->parts.empty())
        __builtin_prefetch(proxy->parts.data());
}

void prefetchShape(const PhysicsProxy* proxy)
{
    if (proxy && !proxy->parts.empty())
        __builtin_prefetch(proxy->parts.front().shape);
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
        if (i + kProxyAhead < count) {
            const TriggerPair& ahead = m_triggerPairs[i + kProxyAhead];
            prefetchPlacementAndProxy(*ahead.a, ahead.proxyA);
            prefetchPlacementAndProxy(*ahead.b, ahead.proxyB);
        }
        if (i + kPartsAhead < count) {
            prefetchParts(m_triggerPairs[i + kPartsAhead].proxyA);
            prefetchParts(m_triggerPairs[i + kPartsAhead].proxyB);
        }
        if (i + kShapeAhead < count) {
            prefetchShape(m_triggerPairs[i + kShapeAhead].proxyA);
            prefetchShape(m_triggerPairs[i + kShapeAhead].proxyB);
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
