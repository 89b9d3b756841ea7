#pragma once
// Hurts any limb (GenericDismembering) that collides with its object, by the
// speed of impact; such blows may sever. Uses contactBegan.
#include "platform/scene/Component.h"

namespace torvel {

class DamageOnCollision final : public Component {
public:
    float damageAmount = 0.5f;  // per metre a second of impact speed

protected:
    void contactBegan(const Contact& contact) override;
};

} // namespace torvel
