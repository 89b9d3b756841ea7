#pragma once
// A box volume of the given size (full edge lengths) around the collider's centre.
#include "platform/physics/Collider.h"

namespace torvel {

class BoxCollider final : public Collider {
public:
    Vec3 size{1.0f};

    std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const override;
};

} // namespace torvel
