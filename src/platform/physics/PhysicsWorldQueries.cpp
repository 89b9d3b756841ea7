// Ray casts, sphere casts and sphere overlaps of the physics world. Layer masks
// are tested per collider, so a body's colliders on different layers answer
// each for itself.
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsDynamicsWorld.h"
#include "platform/physics/PhysicsMath.h"
#include "platform/physics/PhysicsSlots.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneObject.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>

namespace torvel {

namespace {

// Filters in two steps: admits turns away whole proxies before the costly shape test, and part
// then decides for the one collider that was hit. The second step is needed because a body's proxy
// can pass on the layer of one collider while the hit lands on another.
struct QueryFilter {
    std::uint32_t mask;
    bool triggers;

    bool admits(const btBroadphaseProxy* proxy) const
    {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // An object without a PhysicsProxy behind its user pointer is left out of queries
        // altogether.
        const auto* p = object ? static_cast<const PhysicsProxy*>(object->getUserPointer()) : nullptr;
        return p && (triggers || !p->trigger) && (p->layerBits & mask) != 0;
    }
    const ColliderPart* part(const btCollisionObject* object, const btCollisionWorld::LocalShapeInfo* info) const
    {
        const auto* p = static_cast<const PhysicsProxy*>(object->getUserPointer());
        if (!p || p->parts.empty())
            return nullptr;
        std::size_t index = 0;
        // For a compound shape Bullet reports the child index in m_triangleIndex, so parts must
        // keep the order of the children. With three parts, index 1 picks parts[1], while -1 or 3
        // gives no part. With a single part the index is ignored, as it may be a real triangle of
        // a mesh.
        if (p->parts.size() > 1) {
            if (!info || info->m_triangleIndex < 0 || static_cast<std::size_t>(info->m_triangleIndex) >= p->parts.size())
                return nullptr;
            index = static_cast<std::size_t>(info->m_triangleIndex);
        }
        const ColliderPart* found = &p->parts[index];
        if ((!triggers && found->trigger) || !LayerMask::contains(mask, found->layer))
            return nullptr;
        return found;
    }
};

// A null part means nothing was hit; the other fields matter once it is set.
struct Found {
    btScalar fraction = 1;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 1, 0};
    const btCollisionObject* object = nullptr;
    const ColliderPart* part = nullptr;
};

class RayCollector final : public btCollisionWorld::RayResultCallback {
public:
    RayCollector(QueryFilter filter, bool all, const btVector3& from, const btVector3& to)
        : m_filter(filter), m_all(all), m_from(from), m_to(to)
    {
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override { return m_filter.admits(proxy); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override
    {
        const ColliderPart* part = m_filter.part(r.m_collisionObject, r.m_localShapeInfo);
        // Returning the fraction unchanged leaves the ray at its present length, so an unwanted
        // collider does not hide what lies behind it.
        if (!part)
            return m_closestHitFraction;  // not wanted: keep looking
        Found f;
        f.fraction = r.m_hitFraction;
        f.point = m_from.lerp(m_to, r.m_hitFraction);
        // A normal is a direction, so a local one is turned by the object's rotation alone,
        // without its position.
        f.normal = normalInWorldSpace ? r.m_hitNormalLocal
                                      : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        f.object = r.m_collisionObject;
        f.part = part;
        m_collisionObject = r.m_collisionObject;
        // When all hits are wanted, the closest fraction is not lowered, so farther objects are
        // still reported. Hits arrive in no useful order and raycastAll sorts them.
        if (m_all) {
            hits.push_back(f);
            return m_closestHitFraction;
        }
        // Lowering the fraction makes Bullet skip anything farther, so each new hit replaces the
        // one before and the last to remain is the nearest.
        hits.assign(1, f);
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }

    std::vector<Found> hits;

private:
    QueryFilter m_filter;
    bool m_all;
    btVector3 m_from;
    btVector3 m_to;
};

class SweepCollector final : public btCollisionWorld::ConvexResultCallback {
public:
    explicit SweepCollector(QueryFilter filter) : m_filter(filter) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return m_filter.admits(proxy); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override
    {
        const ColliderPart* part = m_filter.part(r.m_hitCollisionObject, r.m_localShapeInfo);
        if (!part)
            return m_closestHitFraction;
        best.fraction = r.m_hitFraction;
        // Despite its name, this point is already in world space for a sweep, so unlike the normal
        // it needs no transform.
        best.point = r.m_hitPointLocal;
        best.normal = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        best.object = r.m_hitCollisionObject;
        best.part = part;
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }

    Found best;

private:
    QueryFilter m_filter;
};

class OverlapCollector final : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCollector(QueryFilter filter, const btCollisionObject& query) : m_filter(filter), m_query(query) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return m_filter.admits(proxy); }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override
    {
        // Bullet also reports points where the shapes are merely close; a positive distance is a
        // gap, while 0 counts as touching.
        if (cp.getDistance() > 0)
            return 0;
        // The query sphere can come as either object of the pair, so the other object and its
        // child index are taken from the opposite side.
        const bool queryIs0 = w0->getCollisionObject() == &m_query;
        const btCollisionObject* other = queryIs0 ? w1->getCollisionObject() : w0->getCollisionObject();
        // Wraps the index in the form the casts deliver, so that part can serve all three
        // collectors.
        btCollisionWorld::LocalShapeInfo info{-1, queryIs0 ? index1 : index0};
        if (const ColliderPart* part = m_filter.part(other, &info))
            if (std::find(ids.begin(), ids.end(), part->id) == ids.end()) {
                ids.push_back(part->id);
                found.push_back(part->collider);
            }
        return 0;
    }

    std::vector<std::uint32_t> ids;
    std::vector<Ref<Collider>> found;

private:
    QueryFilter m_filter;
    const btCollisionObject& m_query;
};

// Needs a hit whose part is set, and the same clamped length the cast was built with: fraction
// 0.25 of length 40 is distance 10. For a sphere cast this is how far the centre travelled, not
// the distance to the contact point.
RaycastHit toHit(const Found& f, float length)
{
    RaycastHit hit;
    hit.point = toVec3(f.point);
    hit.normal = glm::normalize(toVec3(f.normal));
    hit.distance = f.fraction * length;
    hit.collider = f.part->collider;
    const auto* proxy = static_cast<const PhysicsProxy*>(f.object->getUserPointer());
    hit.rigidbody = proxy->body;
    // The collider reference may be empty, in which case the hit carries no object.
    if (Collider* c = hit.collider.get())
        hit.object = c->object().ref();
    return hit;
}

bool castable(const Vec3& direction, float maxDistance)
{
    // A near-zero direction cannot be normalised, so the casts check this first and report no hit.
    return glm::length(direction) > 1e-6f && maxDistance > 0.0f;
}

// Whether the proxy is a solid on the filter's layers with its bounds within
// reach of the centre.
bool solidWithinReach(const QueryFilter& filter, const btBroadphaseProxy& proxy, const btVector3& centre, btScalar reach)
{
    if (!filter.admits(&proxy))
        return false;
    // Clamping the centre to the box gives the nearest point of the box, or the centre itself when
    // it lies inside. For a box from x 2 to 4 and a centre at 0, that is 2 away, so a reach of 1.5
    // fails as 4 > 2.25. Bounds are compared, not shapes, so a true result can come from an empty
    // corner of the box.
    btVector3 nearest = centre;
    nearest.setMax(proxy.m_aabbMin);
    nearest.setMin(proxy.m_aabbMax);
    return (nearest - centre).length2() <= reach * reach;
}

} // namespace

// Only the objects listed on the mask's layers are asked, not every volume of
// the broadphase near the centre.
bool PhysicsWorld::anySolidNear(const Vec3& center, float reach, std::uint32_t layerMask)
{
    flushPending();
    LayerRoster& roster = m_dynamics->roster();
    // The roster is told which layers to watch before its lists are read below.
    roster.watch(layerMask, m_dynamics->getCollisionObjectArray());
    const QueryFilter solids{layerMask, false};
    for (int layer = 0; layer < 32; ++layer) {
        if (!LayerMask::contains(layerMask, layer))
            continue;
        for (const btCollisionObject* object : roster.on(layer))
            if (const btBroadphaseProxy* proxy = object->getBroadphaseHandle();
                proxy && solidWithinReach(solids, *proxy, toBt(center), reach))
                return true;
    }
    return false;
}

std::optional<RaycastHit> PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                std::uint32_t layerMask, QueryTriggers triggers)
{
    std::vector<RaycastHit> hits;
    if (!castable(direction, maxDistance))
        return std::nullopt;
    // Pending changes are applied before the cast, so that it sees the current state of the world.
    flushPending();
    const float length = std::min(maxDistance, kMaxQueryDistance);
    const btVector3 from = toBt(origin);
    // Normalising first makes maxDistance a world length, whatever the length of the direction
    // passed in.
    const btVector3 to = toBt(origin + glm::normalize(direction) * length);
    RayCollector ray({layerMask, triggers == QueryTriggers::Collide}, false, from, to);
    m_dynamics->rayTest(from, to, ray);
    if (ray.hits.empty())
        return std::nullopt;
    return toHit(ray.hits.front(), length);
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 std::uint32_t layerMask, QueryTriggers triggers)
{
    std::vector<RaycastHit> hits;
    if (!castable(direction, maxDistance))
        return hits;
    flushPending();
    const float length = std::min(maxDistance, kMaxQueryDistance);
    const btVector3 from = toBt(origin);
    const btVector3 to = toBt(origin + glm::normalize(direction) * length);
    RayCollector ray({layerMask, triggers == QueryTriggers::Collide}, true, from, to);
    m_dynamics->rayTest(from, to, ray);
    // The stable sort keeps hits at equal fractions in the order they were reported.
    std::stable_sort(ray.hits.begin(), ray.hits.end(),
                     [](const Found& a, const Found& b) { return a.fraction < b.fraction; });
    for (const Found& f : ray.hits)
        hits.push_back(toHit(f, length));
    return hits;
}

std::optional<RaycastHit> PhysicsWorld::sphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                                   float maxDistance, std::uint32_t layerMask, QueryTriggers triggers)
{
    if (!castable(direction, maxDistance) || radius <= 0.0f)
        return std::nullopt;
    flushPending();
    const float length = std::min(maxDistance, kMaxQueryDistance);
    const btSphereShape sphere(radius);
    const btTransform from(btQuaternion::getIdentity(), toBt(origin));
    const btTransform to(btQuaternion::getIdentity(), toBt(origin + glm::normalize(direction) * length));
    SweepCollector sweep({layerMask, triggers == QueryTriggers::Collide});
    m_dynamics->convexSweepTest(&sphere, from, to, sweep);
    if (!sweep.best.part)
        return std::nullopt;
    return toHit(sweep.best, length);
}

std::vector<Ref<Collider>> PhysicsWorld::overlapSphere(const Vec3& center, float radius, std::uint32_t layerMask,
                                                       QueryTriggers triggers)
{
    if (radius <= 0.0f)
        return {};
    flushPending();
    btSphereShape sphere(radius);
    // A temporary object that is not added to the world; it and its shape need to live just until
    // contactTest returns.
    btCollisionObject query;
    query.setCollisionShape(&sphere);
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
    OverlapCollector overlap({layerMask, triggers == QueryTriggers::Collide}, query);
    m_dynamics->contactTest(&query, overlap);
    // The move is needed because a member of a local object is otherwise copied on return.
    return std::move(overlap.found);
}

} // namespace torvel
