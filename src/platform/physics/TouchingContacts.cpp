// The touching pairs after a step: see TouchingContacts.h.
#include "platform/physics/TouchingContacts.h"

#include "platform/physics/PhysicsMath.h"
#include "platform/physics/PhysicsProxy.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>

namespace torvel {

namespace {

// Bullet keeps manifold points a little apart; only these count as touching.
constexpr btScalar kTouchDistance = 0.01f;

// Picks the collider part that a contact point's index refers to, or null when the index fits none
// of several parts.
const ColliderPart* partOf(const PhysicsProxy& proxy, int index)
{
    // A lone part is returned whatever the index says, since Bullet reports -1 for shapes that
    // have no children.
    if (proxy.parts.size() == 1)
        return &proxy.parts[0];
    if (index < 0 || static_cast<std::size_t>(index) >= proxy.parts.size())
        return nullptr;
    return &proxy.parts[static_cast<std::size_t>(index)];
}

const PhysicsProxy* proxyOf(const btCollisionObject* object)
{
    return static_cast<const PhysicsProxy*>(object->getUserPointer());
}

} // namespace

void TouchingContacts::gather(const btDispatcher& dispatcher, const VelocityAt& velocityAt)
{
    collectPoints(dispatcher);
    groupByPair(velocityAt);
    m_found.clear();  // it points into manifolds that the next step may free
}

void TouchingContacts::collectPoints(const btDispatcher& dispatcher)
{
    // Entries can remain here if an earlier gather threw before its final clear, for example out
    // of velocityAt.
    m_found.clear();
    std::uint32_t order = 0;
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        // Bullet declares this getter non-const; the manifold is only read here.
        const btPersistentManifold* m = const_cast<btDispatcher&>(dispatcher).getManifoldByIndexInternal(i);
        const PhysicsProxy* p0 = proxyOf(m->getBody0());
        const PhysicsProxy* p1 = proxyOf(m->getBody1());
        // Objects without a proxy are skipped, which is why groupByPair can dereference proxyOf
        // without a check.
        if (!p0 || !p1)
            continue;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // The distance is negative where the shapes overlap, so penetrating points pass this
            // test as well.
            if (pt.getDistance() > kTouchDistance)
                continue;
            const ColliderPart* c0 = partOf(*p0, pt.m_index0);
            const ColliderPart* c1 = partOf(*p1, pt.m_index1);
            if (!c0 || !c1)
                continue;
            // Stores the point's index rather than its address, and notes whether body 0 holds the
            // lower collider id so that groupByPair can orient its vectors.
            m_found.push_back({PairTracker::key(c0->id, c1->id), order++, static_cast<std::uint32_t>(j), m,
                               c0->id < c1->id});
        }
    }
    // By pair, and within a pair in the manifolds' order: the points and the
    // summed impulse come out as a walk over the manifolds would give them.
    std::sort(m_found.begin(), m_found.end(),
              [](const Found& a, const Found& b) { return a.key != b.key ? a.key < b.key : a.order < b.order; });
}

// Folds the sorted points into one Pair per key. It depends on equal keys being adjacent: unsorted
// input would give duplicate pairs and break the binary search in find.
void TouchingContacts::groupByPair(const VelocityAt& velocityAt)
{
    m_pairs.clear();
    m_points.clear();
    for (const Found& f : m_found) {
        const btManifoldPoint& pt = f.manifold->getContactPoint(static_cast<int>(f.point));
        // Bullet's normal points from body 1 towards body 0. Flipping it when body 1 has the lower
        // id makes it point towards the lower collider in both cases.
        const btVector3 normal = f.lowIs0 ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
        const btVector3 at = pt.getPositionWorldOnB();
        // One pair may span several manifolds, as the key alone decides where a new pair starts.
        // The relative velocity is taken at the pair's first point and not updated by later ones.
        if (m_pairs.empty() || m_pairs.back().key != f.key) {
            const btVector3 v01 = velocityAt(proxyOf(f.manifold->getBody1())->bodyId, at) -
                                  velocityAt(proxyOf(f.manifold->getBody0())->bodyId, at);
            Pair pair;
            pair.key = f.key;
            pair.firstPoint = static_cast<std::uint32_t>(m_points.size());
            // This is the higher collider's velocity as seen from the lower one. With body 0 at
            // rest and body 1 moving at -3 along an axis, it is -3 if body 0 is the lower and +3
            // otherwise.
            pair.relativeVelocity = toVec3(f.lowIs0 ? v01 : -v01);
            m_pairs.push_back(pair);
        }
        Pair& pair = m_pairs.back();
        // Points of a pair are appended back to back, so firstPoint and pointCount describe one
        // unbroken run for pointsOf.
        m_points.push_back({toVec3(at), toVec3(normal), pt.getDistance()});
        ++pair.pointCount;
        // Sums the impulse along the normal; friction impulses are not part of it.
        pair.impulse += toVec3(normal * pt.getAppliedImpulse());
    }
}

std::vector<PairTracker::Key> TouchingContacts::keys() const
{
    std::vector<PairTracker::Key> keys;
    keys.reserve(m_pairs.size());
    for (const Pair& pair : m_pairs)
        keys.push_back(pair.key);
    return keys;
}

const TouchingContacts::Pair* TouchingContacts::find(PairTracker::Key key) const
{
    // The result points into m_pairs, so it must not be kept past the next gather.
    const auto it = std::lower_bound(m_pairs.begin(), m_pairs.end(), key,
                                     [](const Pair& pair, PairTracker::Key k) { return pair.key < k; });
    return it != m_pairs.end() && it->key == key ? &*it : nullptr;
}

} // namespace torvel
