#pragma once
// What the world hangs on every Bullet collision object (its user pointer), so
// the broadphase filter, the near callback and the queries can tell layers,
// triggers and colliders apart without a lookup. Owned by the world's slots.
#include "platform/core/Ref.h"

#include <LinearMath/btTransform.h>

#include <cstdint>
#include <vector>

class btConvexShape;

namespace torvel {

class Collider;
class RigidBody;

// One collider inside a collision object: the whole object for a lone
// collider, one child of the compound shape for a body with several.
struct ColliderPart {
    std::uint32_t id = 0;
    int layer = 0;
    bool trigger = false;
    const btConvexShape* shape = nullptr;  // null when the collider has no volume
    Ref<Collider> collider;

    // Within the collision object.
    const btTransform& local() const { return m_local; }
    void setLocal(const btTransform& local)
    {
        m_local = local;
        m_turned = !(local.getBasis() == btMatrix3x3::getIdentity());
    }
    // Where the part is when its collision object is at `world`. Most parts are
    // only shifted in their object, and those need no matrix product: its basis
    // would be the object's own.
    btTransform placedAt(const btTransform& world) const
    {
        return m_turned ? world * m_local : btTransform(world.getBasis(), world(m_local.getOrigin()));
    }

    // Only its origin, as placedAt would give it: all a ball needs.
    btVector3 centreAt(const btTransform& world) const { return world(m_local.getOrigin()); }

private:
    btTransform m_local = btTransform::getIdentity();
    bool m_turned = false;
};

struct PhysicsProxy {
    std::uint32_t id = 0;        // unique among proxies; keys ignored pairs
    std::uint32_t bodyId = 0;    // the body it moves with; 0 for a static collider
    int layer = 0;               // its row of the layer collision matrix
    std::uint32_t layerBits = 0; // union of its parts' layers, for query masks
    bool trigger = false;
    bool moving = false;         // a body, or a trigger carried by one
    bool dynamic = false;        // a simulated (not kinematic) body
    bool standIn = false;        // a dynamic body carried kinematically for now
    Ref<RigidBody> body;
    std::vector<ColliderPart> parts;
};

} // namespace torvel
