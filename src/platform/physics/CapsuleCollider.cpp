/*
 * Registers the capsule's fields and builds its Bullet shape from them and the object's scale.
 * Bullet wants the length between the cap centres, so two radii come off the scaled full height.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/physics/ColliderFields.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

namespace torvel {

namespace {
const auto registeredCapsuleCollider = withColliderFields(ComponentType<CapsuleCollider>("CapsuleCollider"))
                            .field("radius", &CapsuleCollider::radius)
                            .field("height", &CapsuleCollider::height)
                            .field("direction", &CapsuleCollider::direction);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(const Vec3& scale) const
{
    const Vec3 s = glm::abs(scale);
    // An axis outside 0 to 2 falls back to y.
    const int axis = direction < 0 || direction > 2 ? 1 : direction;
    const float along = s[axis];
    // One radius must cover both cross axes, so the larger scale wins: radius 0.5, height 2, scale
    // (1, 2, 3) along y give r 1.5 and cylinder 1.
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    const float r = std::max(radius * across, 0.001f);
    // A height below the two caps leaves a sphere.
    const float cylinder = std::max(height * along - 2.0f * r, 0.0f);
    if (axis == 0)
        return std::make_unique<btCapsuleShapeX>(r, cylinder);
    if (axis == 2)
        return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

} // namespace torvel
