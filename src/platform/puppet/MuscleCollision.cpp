/*
 * Links colliders to puppets in both directions: static lookups go from a collider to its muscle
 * and on to the puppet, and contactBegan passes a muscle's own contacts up to that puppet.
 */
#include "platform/puppet/MuscleCollision.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/puppet/RagdollPuppet.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/SceneObject.h"

namespace torvel {
namespace {

const auto registeredMuscleCollision = ComponentType<MuscleCollision>("MuscleCollision")
                            .field("puppet", &MuscleCollision::puppet)
                            .field("bone", &MuscleCollision::bone);

} // namespace

MuscleCollision* MuscleCollision::of(const Collider& collider)
{
    return collider.object().getComponent<MuscleCollision>();
}

// Gives null both for a collider whose object is no muscle and for a muscle whose puppet reference
// is empty.
RagdollPuppet* MuscleCollision::puppetOf(const Collider& collider)
{
    const MuscleCollision* muscle = of(collider);
    return muscle ? muscle->puppet.get() : nullptr;
}

void MuscleCollision::contactBegan(const Contact& contact)
{
    // The muscle's body also hears contacts of what it carries (a held prop).
    const Collider* own = contact.thisCollider.get();
    // Objects are compared, not colliders, so every collider on this object counts as its own.
    if (!own || &own->object() != &object())
        return;
    if (RagdollPuppet* p = puppet.get())
        p->muscleContact(*this, contact);
}

} // namespace torvel
