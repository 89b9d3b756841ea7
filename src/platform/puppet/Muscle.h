#pragma once
// One physical part of a RagdollPuppet: the object that carries its body,
// collider, joint and MuscleCollision, the bone of the animated body it
// follows, and that bone's placement as last read from the animation.
#include "platform/anim/HumanBodyBones.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace torvel {

class Collider;
class ConfigurableJoint;
class RigidBody;
class SceneObject;

struct Muscle {
    HumanBodyBones bone = HumanBodyBones::Hips;
    int parent = -1;  // index of the muscle above it in the puppet; -1 for the hips
    Ref<SceneObject> object;
    Ref<RigidBody> body;
    Ref<Collider> collider;
    Ref<ConfigurableJoint> joint;  // empty for the hips
    // World placement of the bone in the animated pose.
    Vec3 targetPosition{0.0f};
    Quat targetRotation = kIdentityRotation;
    // The bone's own local rotation before the puppet's pose was mapped onto it,
    // and what the mapping wrote, so the animated pose can be put back.
    Quat animatedLocalRotation = kIdentityRotation;
    Quat mappedLocalRotation = kIdentityRotation;
};

} // namespace torvel
