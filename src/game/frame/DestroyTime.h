#pragma once
// Asks the scene to remove its object after m_lifeTime seconds of game time.
// Uses started; the removal is a delayed call, so it happens even if the object
// is hidden meanwhile.
#include "platform/scene/Component.h"

namespace torvel {

class DestroyTime final : public Component {
public:
    float m_lifeTime = 0.0f;

protected:
    void started() override;
};

} // namespace torvel
