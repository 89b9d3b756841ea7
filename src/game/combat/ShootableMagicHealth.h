#pragma once
// A small life for a magic object that wears off by touches: every contact
// or trigger entry, with anything, takes 0.1 off `health`; on the first tick
// at or below zero the object is removed. Uses zoneEntered, contactBegan, tick.
#include "platform/scene/Component.h"

namespace torvel {

class ShootableMagicHealth final : public Component {
public:
    static constexpr float kTouchCost = 0.1f;

    float health = 0.0f;

    // Public so that a test can touch it with a collider or contact of its own.
    void zoneEntered(Collider& other) override;
    void contactBegan(const Contact& contact) override;

protected:
    void tick() override;

private:
    bool m_removing = false;
};

} // namespace torvel
