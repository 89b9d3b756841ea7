// Who collides with whom: the layer collision matrix and pairs of colliders
// that pass through each other, applied to Bullet's broadphase proxies.
#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/Collider.h"
#include "platform/physics/CollisionFilter.h"
#include "platform/physics/PhysicsDispatcher.h"
#include "platform/physics/PhysicsDynamicsWorld.h"
#include "platform/physics/PhysicsMath.h"
#include "platform/physics/PhysicsSlots.h"

#include <algorithm>

namespace torvel {

// Records whether two layers collide. Pairs Bullet has already formed are not touched here;
// m_matrixDirty marks that the proxies still have to be refreshed, which refreshAllProxies does.
void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore)
{
    // A call that asks for the state already held leaves the flag alone, which saves a needless
    // refresh of every proxy.
    if (m_filter->layersCollide(a, b) == !ignore)
        return;
    m_filter->setLayersCollide(a, b, !ignore);
    m_matrixDirty = true;
}

bool PhysicsWorld::layersCollide(int a, int b) const { return m_filter->layersCollide(a, b); }

void PhysicsWorld::ignoreCollision(Collider& a, Collider& b, bool ignore)
{
    if (!a.m_physicsId || !b.m_physicsId || a.m_physicsId == b.m_physicsId)
        return;
    const bool changed = ignore ? m_ignoredColliders.insert(a.m_physicsId, b.m_physicsId)
                                : m_ignoredColliders.erase(a.m_physicsId, b.m_physicsId);
    if (!changed)
        return;
    // The key is queued without the new state, because remapIgnoredProxies looks the state up
    // again. A pair ignored and then allowed between two remaps settles on the last call.
    m_ignoresChanged.push_back(PairTracker::key(a.m_physicsId, b.m_physicsId));
    m_ignoresDirty = true;
    m_ignoresAddedSinceEvents = m_ignoresAddedSinceEvents || ignore;
}

bool PhysicsWorld::isCollisionIgnored(const Collider& a, const Collider& b) const
{
    return a.m_physicsId && b.m_physicsId &&
           m_ignoredColliders.contains(PairTracker::key(a.m_physicsId, b.m_physicsId));
}

std::uint32_t PhysicsWorld::proxyIdOf(std::uint32_t colliderId) const
{
    const auto it = m_colliders.find(colliderId);
    if (it == m_colliders.end())
        return 0;
    const ColliderSlot& c = *it->second;
    // Bullet pairs proxies, not colliders: a standalone collider has its own, a solid one shares
    // its body's, and an attached trigger gives 0. Solid collider 5 on body 2 gives 2, while
    // standalone collider 9 gives 9.
    return c.standalone ? colliderId : (c.trigger ? 0 : c.bodyId);
}

std::uint64_t PhysicsWorld::proxyPairOf(PairTracker::Key colliderPair) const
{
    if (!m_ignoredColliders.contains(colliderPair))
        return 0;
    const std::uint32_t a = proxyIdOf(PairTracker::low(colliderPair));
    const std::uint32_t b = proxyIdOf(PairTracker::high(colliderPair));
    // Two colliders of one body give the same id on both sides, and a missing proxy gives 0;
    // neither case forms a pair.
    return a && b && a != b ? CollisionFilter::key(a, b) : 0;
}

void PhysicsWorld::remapIgnoredProxies()
{
    m_ignoresDirty = false;
    // When a collider's proxy changes, its ignored pairs must be placed again under the new proxy
    // ids, even though the set of ignored pairs is the same.
    for (std::uint32_t moved : std::exchange(m_ignoresMoved, {}))
        for (std::uint32_t partner : m_ignoredColliders.partnersOf(moved)) {
            const PairTracker::Key pair = PairTracker::key(moved, partner);
            m_ignoredProxyPlaces.place(pair, proxyPairOf(pair));
        }
    for (PairTracker::Key pair : std::exchange(m_ignoresChanged, {}))
        m_ignoredProxyPlaces.place(pair, proxyPairOf(pair));
    const IgnoredProxyMap::Changes changes = m_ignoredProxyPlaces.takeChanges();
    // The filter learns the new verdicts before any pair is touched, since a refreshed proxy is
    // paired again by the rules in force at that moment.
    for (std::uint64_t key : changes.nowIgnored)
        m_filter->setProxyPairIgnored(key, true);
    for (std::uint64_t key : changes.nowAllowed)
        m_filter->setProxyPairIgnored(key, false);
    // Only the pairs whose verdict changed are judged again: refreshing every
    // proxy walks the whole pair cache once per proxy, which made each person
    // spawned into a busy town cost more than the one before.
    for (std::uint64_t key : changes.nowIgnored)
        dropBroadphasePair(PairTracker::low(key), PairTracker::high(key));
    // Refreshing one side is enough: its new proxy is matched against whatever it overlaps, the
    // other side included.
    for (std::uint64_t key : changes.nowAllowed)
        refreshProxy(PairTracker::low(key));
}

btCollisionObject* PhysicsWorld::collisionObjectOf(std::uint32_t proxyId) const
{
    // A collider id stops here even without a standalone object and yields null, so a body must
    // not share its id with a collider.
    if (const auto c = m_colliders.find(proxyId); c != m_colliders.end())
        return c->second->standalone.get();
    if (const auto b = m_bodies.find(proxyId); b != m_bodies.end() && b->second->inWorld)
        return b->second->rigid.get();
    return nullptr;
}

void PhysicsWorld::dropBroadphasePair(std::uint32_t a, std::uint32_t b)
{
    btCollisionObject* objectA = collisionObjectOf(a);
    btCollisionObject* objectB = collisionObjectOf(b);
    if (!objectA || !objectB || !objectA->getBroadphaseHandle() || !objectB->getBroadphaseHandle())
        return;
    // The dispatcher is passed along so that the pair's contact algorithm is freed with it.
    m_dynamics->getPairCache()->removeOverlappingPair(objectA->getBroadphaseHandle(), objectB->getBroadphaseHandle(),
                                                      m_dispatcher.get());
}

void PhysicsWorld::refreshProxy(std::uint32_t id)
{
    if (btCollisionObject* object = collisionObjectOf(id); object && object->getBroadphaseHandle())
        m_dynamics->refreshBroadphaseProxy(object);
}

void PhysicsWorld::refreshAllProxies()
{
    m_matrixDirty = false;
    auto& objects = m_dynamics->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i)
        if (objects[i]->getBroadphaseHandle())
            m_dynamics->refreshBroadphaseProxy(objects[i]);
}

} // namespace torvel
