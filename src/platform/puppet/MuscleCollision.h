#pragma once
// Marks a collider's object as a muscle of a RagdollPuppet: which puppet and
// which bone. Game code goes from a collider it touched to the puppet through
// it. Forwards the contacts that begin on its own collider to the puppet, which
// hands them to its behaviours. Hooks: contactBegan.
#include "platform/anim/HumanBodyBones.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace torvel {

class RagdollPuppet;

class MuscleCollision final : public Component {
public:
    Ref<RagdollPuppet> puppet;
    HumanBodyBones bone = HumanBodyBones::Hips;

    // The puppet whose muscle the collider is, or nothing.
    static RagdollPuppet* puppetOf(const Collider& collider);
    static MuscleCollision* of(const Collider& collider);

protected:
    void contactBegan(const Contact& contact) override;
};

} // namespace torvel
