/*
 * Registers the sphere's radius as a component field and builds the matching Bullet shape at a
 * given scale.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/physics/ColliderFields.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>

namespace torvel {

namespace {
const auto registeredSphereCollider =
    withColliderFields(ComponentType<SphereCollider>("SphereCollider")).field("radius", &SphereCollider::radius);
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(const Vec3& scale) const
{
    const Vec3 s = glm::abs(scale);
    // Radius 0.5 at scale (1, -3, 2) gives 1.5; a zero scale still gives 0.001.
    const float r = std::max(radius * std::max(s.x, std::max(s.y, s.z)), 0.001f);
    return std::make_unique<btSphereShape>(r);
}

} // namespace torvel
