#pragma once
// Base of the volumes that take part in physics. A collider belongs to the
// nearest enabled RigidBody on its object or above it (several make a compound
// body); without one it is static. A trigger volume does not push: it reports
// zoneEntered / zoneStayed / zoneLeft to its own object's components and to its
// body's. Registers with the PhysicsWorld in enabled() and leaves in disabled(),
// so hiding it or switching it off ends its pairs without a leave event.
#include "platform/core/Math.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <memory>

class btCollisionShape;

namespace torvel {

class RigidBody;

class Collider : public Component {
public:
    bool isTrigger = false;
    Vec3 center{0.0f};       // offset of the volume in the object's own frame
    float friction = 0.6f;
    float bounciness = 0.0f;

    // The body it moves with, or nothing for a static collider.
    RigidBody* attachedRigidbody() const;
    // Rebuilds it in the world after a change of its fields at run time; its
    // pairs end silently and begin anew.
    void refresh();

    // The Bullet volume at the given world scale; nothing when it has no volume.
    virtual std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const = 0;

    std::uint32_t physicsId() const { return m_physicsId; }

protected:
    void enabled() override;
    void disabled() override;

private:
    friend class PhysicsWorld;
    std::uint32_t m_physicsId = 0;  // set by the world while registered
};

} // namespace torvel
