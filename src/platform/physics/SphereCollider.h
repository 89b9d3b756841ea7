#pragma once
// A sphere around the collider's centre; under a non-uniform scale it takes the
// largest axis, as a sphere cannot stretch.
#include "platform/physics/Collider.h"

namespace torvel {

class SphereCollider final : public Collider {
public:
    float radius = 0.5f;

    std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const override;
};

} // namespace torvel
