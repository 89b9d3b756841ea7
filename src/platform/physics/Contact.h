#pragma once
// What a contact hook receives about one touching pair of colliders, seen from
// one side: the other collider, its body and object, the touching points and
// how fast the two met.
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <vector>

namespace torvel {

class Collider;
class RigidBody;
class SceneObject;

struct ContactPoint {
    Vec3 point{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};  // from the other side toward this one
    float separation = 0.0f;        // negative while the two interpenetrate
};

struct Contact {
    Ref<Collider> thisCollider;
    Ref<Collider> collider;  // the other side's collider
    Ref<RigidBody> rigidbody;  // the other side's body; empty for a static collider
    Ref<SceneObject> object;   // the other collider's object
    std::vector<ContactPoint> points;  // empty in contactEnded
    // Velocity of the other side relative to this one where they touch, taken
    // before the solver separated them: its length is the impact speed.
    Vec3 relativeVelocity{0.0f};
    Vec3 impulse{0.0f};  // total impulse the solver applied on this side
};

} // namespace torvel
