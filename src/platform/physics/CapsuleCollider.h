#pragma once
// A capsule around the collider's centre: height is the full length, caps
// included, along the axis `direction` (0 x, 1 y, 2 z).
#include "platform/physics/Collider.h"

namespace torvel {

class CapsuleCollider final : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const override;
};

} // namespace torvel
