#pragma once
// Base of the joints that tie the body on this object to a connected body, or
// to the world when there is none. The anchor is in this object's own frame;
// the connected side's frame is taken where the anchor lies when the joint is
// built, so the two bodies keep the placement they had. The world builds the
// joint at the start of the next physics step after it is enabled (fields set
// right after addComponent are seen) and drops it in disabled(), or when
// either body leaves.
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <memory>

class btRigidBody;
class btTypedConstraint;
class btTransform;

namespace torvel {

class RigidBody;

class Joint : public Component {
public:
    Ref<RigidBody> connectedBody;
    Vec3 anchor{0.0f};
    Vec3 axis{1.0f, 0.0f, 0.0f};           // the joint frame's x axis, own frame
    Vec3 secondaryAxis{0.0f, 1.0f, 0.0f};  // its y axis
    bool enableCollision = false;          // whether the two bodies still collide

    void setConnectedBody(Ref<RigidBody> body);
    // Rebuilds the joint after a change of its fields at run time.
    void refresh();
    // The rotation of the joint frame within this object's frame.
    Quat frameRotation() const;

    // Frames are in each body's own space; `connected` is Bullet's fixed body
    // when the joint holds to the world.
    virtual std::unique_ptr<btTypedConstraint> makeConstraint(btRigidBody& own, btRigidBody& connected,
                                                              const btTransform& ownFrame,
                                                              const btTransform& connectedFrame) const = 0;

    std::uint32_t physicsId() const { return m_physicsId; }

protected:
    void enabled() override;
    void disabled() override;

private:
    friend class PhysicsWorld;
    std::uint32_t m_physicsId = 0;
};

} // namespace torvel
