/*
 * Turns a collision into a blow to a limb: as contact begins, the impact speed is scaled into
 * damage for the limb on the other object.
 */
#include "game/dismember/DamageOnCollision.h"

#include "game/dismember/GenericDismembering.h"
#include "platform/physics/Contact.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/SceneObject.h"

namespace torvel {
namespace {

const auto registeredDamageOnCollision =
    ComponentType<DamageOnCollision>("DamageOnCollision").field("damageAmount", &DamageOnCollision::damageAmount);

} // namespace

void DamageOnCollision::contactBegan(const Contact& contact)
{
    SceneObject* other = contact.object.get();
    // At 8 m/s and 0.5 the limb loses 4, with no push.
    if (GenericDismembering* limb = other ? other->getComponent<GenericDismembering>() : nullptr)
        limb->Damage(glm::length(contact.relativeVelocity) * damageAmount, true);
}

} // namespace torvel
