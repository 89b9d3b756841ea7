/*
 * Registers the mesh collider's fields and builds a Bullet convex hull from its vertices, whatever
 * the convex flag says, with setMesh replacing the points and refreshing the collider.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/physics/PhysicsMath.h"
#include "platform/physics/ColliderFields.h"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

namespace torvel {

namespace {
const auto registeredMeshCollider = withColliderFields(ComponentType<MeshCollider>("MeshCollider"))
                            .field("vertices", &MeshCollider::vertices)
                            .field("convex", &MeshCollider::convex)
                            .field("inflateMesh", &MeshCollider::inflateMesh)
                            .field("skinWidth", &MeshCollider::skinWidth);

constexpr float kPlainMargin = 0.005f;
} // namespace

void MeshCollider::setMesh(std::vector<Vec3> points)
{
    vertices = std::move(points);
    refresh();
}

std::unique_ptr<btCollisionShape> MeshCollider::makeShape(const Vec3& scale) const
{
    if (vertices.size() < 4)
        return nullptr;  // no volume to speak of
    auto hull = std::make_unique<btConvexHullShape>();
    // The scale goes into the points themselves. Passing false puts off the bounds, which are
    // worked out once after the loop instead of at each point.
    for (const Vec3& v : vertices)
        hull->addPoint(toBt(v * scale), false);
    hull->recalcLocalAabb();
    // Only the points on the hull matter; a baked mesh has thousands inside it.
    hull->optimizeConvexHull();
    // A negative skinWidth counts as 0, and without inflateMesh the skinWidth is not used.
    hull->setMargin(inflateMesh ? std::max(skinWidth, 0.0f) : kPlainMargin);
    return hull;
}

} // namespace torvel
