#pragma once
// The wheel rays of one raycast vehicle: they skip the car's own body and
// trigger volumes, honour the layer matrix against the car's layer, and see
// static colliders, which Bullet's default raycaster misses (it reports rigid
// bodies only).
#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>

class btCollisionWorld;
class btCollisionObject;

namespace torvel {

class CollisionFilter;

class VehicleRaycaster final : public btVehicleRaycaster {
public:
    VehicleRaycaster(btCollisionWorld& world, const btCollisionObject& chassis, const CollisionFilter& filter)
        : m_world(world), m_chassis(chassis), m_filter(filter)
    {
    }

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

private:
    btCollisionWorld& m_world;
    const btCollisionObject& m_chassis;
    const CollisionFilter& m_filter;
};

} // namespace torvel
