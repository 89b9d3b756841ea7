#pragma once
// A convex volume around a set of points (the convex hull of a mesh's
// vertices, in the object's own frame). inflateMesh grows it outward by
// skinWidth, which keeps thin or flat meshes usable; otherwise it keeps a
// small fixed margin that Bullet's convex tests need.
#include "platform/physics/Collider.h"

#include <vector>

namespace torvel {

class MeshCollider final : public Collider {
public:
    std::vector<Vec3> vertices;
    bool convex = true;  // only convex meshes are supported; kept for scene data
    bool inflateMesh = false;
    float skinWidth = 0.01f;

    void setMesh(std::vector<Vec3> points);
    std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const override;
};

} // namespace torvel
