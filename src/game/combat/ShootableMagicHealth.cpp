#include "game/combat/ShootableMagicHealth.h"

#include "platform/scene/ComponentType.h"
#include "platform/scene/Scene.h"

namespace torvel {
namespace {

const auto registeredShootableMagicHealth =
    ComponentType<ShootableMagicHealth>("ShootableMagicHealth").field("health", &ShootableMagicHealth::health);

} // namespace

void ShootableMagicHealth::zoneEntered(Collider&) { health -= kTouchCost; }

void ShootableMagicHealth::contactBegan(const Contact&) { health -= kTouchCost; }

// Removal takes effect at the end of the frame; asking once is enough.
void ShootableMagicHealth::tick()
{
    if (health > 0.0f || m_removing)
        return;
    m_removing = true;
    scene().remove(object());
}

} // namespace torvel
