/*
 * Picks a clip by target and amount, returning pointers into the caller's fields.
 */
#include "game/combat/PropHitSound.h"

#include "platform/physics/LayerMask.h"
#include "platform/scene/SceneObject.h"

namespace torvel {

bool PropHitSound::IsTarget(const SceneObject& struck) const
{
    return struck.tag() == targetTag || LayerMask::contains(targetLayers, struck.layer());
}

const AudioClipRef* PropHitSound::Pick(const SceneObject& struck, float amount) const
{
    if (!IsTarget(struck))
        return &soundLowHit;
    // With velocityHit 5, an amount of 6 is strong, 3 weak and 0.1 silent.
    if (amount >= velocityHit)
        return &soundHit;
    if (amount >= kWeakFrom)
        return &soundLowHit;
    return nullptr;
}

} // namespace torvel
