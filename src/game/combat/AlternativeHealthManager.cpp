/*
 * Passes a received damage message, arguments untouched, to whichever health manager healthMgr
 * refers to at that moment.
 */
#include "game/combat/AlternativeHealthManager.h"

#include "game/combat/DamageMessage.h"
#include "game/combat/HealthManager.h"
#include "platform/scene/ComponentType.h"

namespace torvel {
namespace {
const auto registeredAlternativeHealthManager = ComponentType<AlternativeHealthManager>("AlternativeHealthManager")
                            .field("healthMgr", &AlternativeHealthManager::healthMgr)
                            .operation(DamageMessage::kApplyDamage, &AlternativeHealthManager::ApplyDamage);
}

void AlternativeHealthManager::ApplyDamage(const Args& param)
{
    // With nothing connected the message is dropped, so the reference may be empty at any time.
    if (HealthManager* health = healthMgr.get())
        health->ApplyDamage(param);
}

} // namespace torvel
