/*
 * Switches a list of scene objects on and off as the player's collider enters and leaves the zone.
 * The m_in flag lets only a change of state through, so repeated entries do not activate the
 * objects again.
 */
#include "game/people/ObjectActivateTrigger.h"

#include "game/people/SpawnTrigger.h"
#include "platform/scene/ComponentType.h"

namespace torvel {
namespace {
const auto registeredObjectActivateTrigger =
    ComponentType<ObjectActivateTrigger>("ObjectActivateTrigger").field("objects", &ObjectActivateTrigger::objects);
}

void ObjectActivateTrigger::started()
{
    SetObjectsActive(false);
}

void ObjectActivateTrigger::zoneEntered(Collider& other)
{
    if (m_in || !SpawnTrigger::IsPlayerCollider(other))
        return;
    m_in = true;
    SetObjectsActive(true);
}

void ObjectActivateTrigger::zoneLeft(Collider& other)
{
    if (!m_in || !SpawnTrigger::IsPlayerCollider(other))
        return;
    m_in = false;
    SetObjectsActive(false);
}

void ObjectActivateTrigger::SetObjectsActive(bool active)
{
    // Empty references are skipped, so the list may have gaps.
    for (const Ref<SceneObject>& o : objects)
        if (SceneObject* target = o.get())
            target->setActive(active);
}

} // namespace torvel
