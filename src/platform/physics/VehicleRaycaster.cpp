/*
 * Finds the ground under a wheel by casting a closest-hit ray through the Bullet world. castRay
 * hands Bullet a filter that is asked about candidate objects, then copies the nearest accepted
 * hit into the result. A null return means nothing was hit and leaves the result untouched.
 */
#include "platform/physics/VehicleRaycaster.h"

#include "platform/physics/CollisionFilter.h"
#include "platform/physics/PhysicsProxy.h"

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

namespace torvel {

namespace {

class WheelRay final : public btCollisionWorld::ClosestRayResultCallback {
public:
    WheelRay(const btVector3& from, const btVector3& to, const btCollisionObject& chassis,
             const CollisionFilter& filter)
        : ClosestRayResultCallback(from, to), m_chassis(chassis), m_filter(filter)
    {
    }

    // Replaces Bullet's own group and mask test, as the base version is not called.
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == &m_chassis)
            return false;
        const auto* other = static_cast<const PhysicsProxy*>(object->getUserPointer());
        const auto* own = static_cast<const PhysicsProxy*>(m_chassis.getUserPointer());
        // Without a proxy on both sides there are no layers to compare, so Bullet's contact
        // response flag decides.
        if (!other || !own)
            return object->hasContactResponse();
        return !other->trigger && m_filter.layersCollide(own->layer, other->layer) && other->bodyId != own->bodyId;
    }

private:
    const btCollisionObject& m_chassis;
    const CollisionFilter& m_filter;
};

} // namespace

void* VehicleRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result)
{
    WheelRay ray(from, to, m_chassis, m_filter);
    m_world.rayTest(from, to, ray);
    if (!ray.hasHit())
        return nullptr;
    result.m_hitPointInWorld = ray.m_hitPointWorld;
    result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
    // Runs from 0 at the ray's start to 1 at its end.
    result.m_distFraction = ray.m_closestHitFraction;
    // The vehicle only tests the pointer; it treats every ground as fixed.
    return const_cast<btCollisionObject*>(ray.m_collisionObject);
}

} // namespace torvel
