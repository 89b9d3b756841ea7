#include "platform/physics/CollisionFilter.h"

#include "platform/physics/PhysicsProxy.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace torvel {

namespace {

const PhysicsProxy* proxyOf(const btBroadphaseProxy* p)
{
    const auto* object = static_cast<const btCollisionObject*>(p->m_clientObject);
    return object ? static_cast<const PhysicsProxy*>(object->getUserPointer()) : nullptr;
}

bool validLayer(int layer) { return layer >= 0 && layer < 32; }

} // namespace

CollisionFilter::CollisionFilter() { m_collides.fill(0xFFFFFFFFu); }

bool CollisionFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const
{
    const PhysicsProxy* a = proxyOf(proxy0);
    const PhysicsProxy* b = proxyOf(proxy1);
    if (!a || !b)
        return helpersMeet(*proxy0, *proxy1);
    return allows(*a, *b);
}

bool CollisionFilter::mayMeet(const btBroadphaseProxy& proxy0, const btBroadphaseProxy& proxy1) const
{
    const PhysicsProxy* a = proxyOf(&proxy0);
    const PhysicsProxy* b = proxyOf(&proxy1);
    if (!a || !b)
        return helpersMeet(proxy0, proxy1);
    return meet(*a, *b);
}

// Bullet's own helpers (query objects): its group and mask test.
bool CollisionFilter::helpersMeet(const btBroadphaseProxy& proxy0, const btBroadphaseProxy& proxy1)
{
    return (proxy0.m_collisionFilterGroup & proxy1.m_collisionFilterMask) != 0 &&
           (proxy1.m_collisionFilterGroup & proxy0.m_collisionFilterMask) != 0;
}

bool CollisionFilter::allows(const PhysicsProxy& a, const PhysicsProxy& b) const
{
    return meet(a, b) && (m_ignoredProxies.empty() || !m_ignoredProxies.contains(key(a.id, b.id)));
}

bool CollisionFilter::meet(const PhysicsProxy& a, const PhysicsProxy& b) const
{
    if (!a.moving && !b.moving)
        return false;
    // Kinematic and static solids only pass through each other; nothing to
    // compute. A stand-in still meets the other moving ones, for the contacts
    // it would report as the dynamic body it stands in for.
    if (!a.trigger && !b.trigger && !a.dynamic && !b.dynamic && !(a.moving && b.moving && (a.standIn || b.standIn)))
        return false;
    if (a.bodyId != 0 && a.bodyId == b.bodyId)
        return false;  // the colliders of one body never meet each other
    return layersCollide(a.layer, b.layer);
}

bool CollisionFilter::layersCollide(int a, int b) const
{
    if (!validLayer(a) || !validLayer(b))
        return true;
    return (m_collides[static_cast<std::size_t>(a)] >> b) & 1u;
}

void CollisionFilter::setLayersCollide(int a, int b, bool collide)
{
    if (!validLayer(a) || !validLayer(b))
        return;
    auto set = [collide](std::uint32_t& row, int bit) {
        row = collide ? (row | (1u << bit)) : (row & ~(1u << bit));
    };
    set(m_collides[static_cast<std::size_t>(a)], b);
    set(m_collides[static_cast<std::size_t>(b)], a);
}

} // namespace torvel
