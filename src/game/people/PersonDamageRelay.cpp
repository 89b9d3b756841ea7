/*
 * Turns each readable damage message into a whole-number Damage call on the PersonController found
 * at or below this object, looked up afresh for every blow.
 */
#include "game/people/PersonDamageRelay.h"

#include "game/combat/DamageMessage.h"
#include "game/people/PersonController.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/SceneObject.h"

#include <cmath>
#include <limits>

namespace torvel {
namespace {
const auto registeredPersonDamageRelay = ComponentType<PersonDamageRelay>("PersonDamageRelay")
                            .field("scale", &PersonDamageRelay::scale)
                            .operation(DamageMessage::kApplyDamage, &PersonDamageRelay::ApplyDamage);

// Hit points are whole numbers: a huge blow takes them all, never more.
int wholeDamage(float amount)
{
    // Clamped before rounding so the result fits an int: 1.26 at a scale of 10 is 12.6, and so 13
    // points.
    constexpr float kMost = static_cast<float>(std::numeric_limits<int>::max() / 2);
    return static_cast<int>(std::lround(std::min(amount, kMost)));
}
} // namespace

void PersonDamageRelay::ApplyDamage(const Args& param)
{
    const std::optional<DamageMessage::Blow> blow = DamageMessage::readBlow(param);
    // The negated test also drops a NaN amount.
    if (!blow || !(blow->amount > 0.0f))
        return;
    if (auto* person = object().getComponentInChildren<PersonController>())
        person->Damage(wholeDamage(blow->amount * scale));
}

} // namespace torvel
