#pragma once
// A trigger volume that shows its objects while the player (or the car the
// player drives) is inside and hides them otherwise; they start hidden.
// Uses started, zoneEntered, zoneLeft.
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

#include <vector>

namespace torvel {

class Collider;

class ObjectActivateTrigger final : public Component {
public:
    std::vector<Ref<SceneObject>> objects;

    bool isInside() const { return m_in; }

protected:
    void started() override;
    void zoneEntered(Collider& other) override;
    void zoneLeft(Collider& other) override;

private:
    void SetObjectsActive(bool active);

    bool m_in = false;
};

} // namespace torvel
