#pragma once
// One result of a ray or sphere cast.
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace torvel {

class Collider;
class RigidBody;
class SceneObject;

struct RaycastHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;  // along the cast direction from its origin
    Ref<Collider> collider;
    Ref<RigidBody> rigidbody;  // empty for a static collider
    Ref<SceneObject> object;   // the collider's object
};

// Whether queries report trigger volumes. Most game queries (ground, line of
// sight, camera blocking) want solid geometry only, so that is the default.
enum class QueryTriggers { Ignore, Collide };

} // namespace torvel
