#pragma once
// Stands on a car's root and hands the damage messages that strike the car on
// to the HealthManager connected to it: the player's, while the player rides
// (the car's riding code connects and clears healthMgr). Receives "ApplyDamage";
// no hooks.
#include "platform/core/Ref.h"
#include "platform/core/Value.h"
#include "platform/scene/Component.h"

namespace torvel {

class HealthManager;

class AlternativeHealthManager final : public Component {
public:
    Ref<HealthManager> healthMgr;

    void ApplyDamage(const Args& param);
};

} // namespace torvel
