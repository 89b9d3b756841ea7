#pragma once
// A trigger volume around an area of the town. When the player, or the car the
// player drives, enters, its spawners start spawning and show their persons and
// the area's music plays; when it leaves, they stop and hide their persons and
// the field music returns. Uses zoneEntered, zoneLeft.
#include "platform/audio/AudioClip.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

#include <vector>

namespace torvel {

class Collider;
class Spawner;

class SpawnTrigger final : public Component {
public:
    std::vector<Ref<Spawner>> spawners;
    AudioClipRef bgm;  // may be empty: then the field music plays inside too

    bool isInside() const { return m_in; }

    // Only the player's own colliders and those of the car it drives count.
    static bool IsPlayerCollider(Collider& other);

protected:
    void zoneEntered(Collider& other) override;
    void zoneLeft(Collider& other) override;

private:
    bool m_in = false;
};

} // namespace torvel
