#pragma once
// A hit source that works by ray: fired from a point along a direction, it
// pushes the body it hits and hurts the limb (GenericDismembering) on the
// object hit. A base for guns and the like: the fire and hit steps are virtual.
// No hooks.
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/Component.h"

namespace torvel {

class GenericDismembering;

struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};
};

class Damage : public Component {
public:
    float damageAmount = 10.0f;
    float forceAmount = 100.0f;  // per unit of the hit direction
    bool canDismember = true;
    RaycastHit hit;
    Ref<GenericDismembering> limbScript;

    virtual void TryFire(const Vec3& position, const Vec3& direction);
    virtual void TryFire(const Ray& ray);
    virtual void TryHit(const Vec3& hitDirection);
    // A continuous force at the hit point.
    void TryAddForce(RigidBody& body, const Vec3& force);
};

} // namespace torvel
