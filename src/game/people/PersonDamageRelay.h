#pragma once
// Hands blows to a person that has no health component: on the root of a
// person moved by a PersonController (or PeopleController) on its body, it
// receives the damage message "ApplyDamage" and passes each blow on as
// Damage(amount times `scale`, rounded) to the first IPerson controller under
// the root, so fists, feet and props hurt that person as they hurt anyone.
// Amounts that cannot be read, or are not above zero, are ignored. No hooks.
#include "platform/core/Value.h"
#include "platform/scene/Component.h"

namespace torvel {

class PersonDamageRelay final : public Component {
public:
    float scale = 10.0f;  // as a health component weighs a blow

    void ApplyDamage(const Args& param);
};

} // namespace torvel
