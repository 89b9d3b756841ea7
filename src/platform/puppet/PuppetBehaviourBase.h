#pragma once
// A behaviour of a RagdollPuppet: it scales the puppet's pin and muscle weights
// and hears the hits its muscles take. The puppet keeps a list of them (its
// `behaviours`); each finds its puppet above itself when started and joins the
// list. Hooks: started.
#include "platform/anim/HumanBodyBones.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace torvel {

class Collider;
class RagdollPuppet;

// A contact that began on one of the puppet's muscles, from something that is
// not the puppet itself.
struct MuscleHit {
    HumanBodyBones bone = HumanBodyBones::Hips;
    float impulse = 0.0f;  // N·s the solver applied on the muscle
    Vec3 point{0.0f};
    Ref<Collider> other;
};

class PuppetBehaviourBase : public Component {
public:
    Ref<RagdollPuppet> puppet;  // designer field; when empty, the first one above

    RagdollPuppet* getPuppet() const { return puppet.get(); }

    // Factors, 0 to 1, on the puppet's own weights.
    virtual float pinScale() const { return 1.0f; }
    virtual float muscleScale() const { return 1.0f; }
    virtual void muscleHit(const MuscleHit& /*hit*/) {}
    virtual void puppetKilled() {}
    virtual void puppetResurrected() {}

protected:
    void started() override;
};

} // namespace torvel
