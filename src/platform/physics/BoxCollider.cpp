#include "platform/physics/BoxCollider.h"

#include "platform/physics/PhysicsMath.h"
#include "platform/physics/ColliderFields.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>

namespace torvel {

namespace {
const auto registeredBoxCollider = withColliderFields(ComponentType<BoxCollider>("BoxCollider")).field("size", &BoxCollider::size);
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(const Vec3& scale) const
{
    const Vec3 half = glm::max(glm::abs(size * scale) * 0.5f, Vec3(0.001f));
    auto box = std::make_unique<btBoxShape>(toBt(half));
    // Bullet keeps the margin inside the box, but a thin box must keep some volume.
    box->setMargin(std::min(btScalar(0.04), btScalar(glm::min(half.x, glm::min(half.y, half.z)) * 0.5f)));
    return box;
}

} // namespace torvel
