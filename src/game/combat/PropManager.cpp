/*
 * Switches which model is visible in the player's hand and returns stashed props to the world.
 * Equip and UnEquip share isHavingProp and m_nowHavingProp, which the pick-up triggers and the
 * melee animation rely on. The lying prop travels separately: a trigger parents it under this
 * object, and UnEquip lets it go.
 */
#include "game/combat/PropManager.h"

#include "game/frame/GameplayEvents.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/trace/GameplayTrace.h"

namespace torvel {
namespace {

const auto registeredPropManager = ComponentType<PropManager>("PropManager")
                            .field("propFist", &PropManager::propFist)
                            .field("props", &PropManager::props)
                            .field("isHavingProp", &PropManager::isHavingProp)
                            .field("m_nowHavingProp", &PropManager::m_nowHavingProp)
                            .operation("UnEquip", &PropManager::UnEquip)
                            .operation("GetHavingPropKind", &PropManager::GetHavingPropKind);

void showHeldProp(const Ref<PropExtend>& prop, bool visible)
{
    if (PropExtend* p = prop.get())
        p->object().setActive(visible);
}

} // namespace

// Brings the hand to a known state: entries hidden, fist shown, stash emptied.
void PropManager::started() { UnEquip(); }

void PropManager::Equip(PropExtend& prop)
{
    TraceProp(GameplayEvents::kPropPickedUp, prop);
    showHeldProp(propFist, false);
    // Entries are matched by displayed name, not by identity; both sides come from GetPropName and
    // so are in the same language.
    const std::string wanted = prop.GetPropName();
    // Runs through the whole list without stopping at a match, so that a model shown earlier gets
    // hidden.
    for (const Ref<PropExtend>& entry : props) {
        PropExtend* candidate = entry.get();
        const bool match = candidate && candidate->GetPropName() == wanted;
        showHeldProp(entry, match);
        if (match) {
            m_nowHavingProp = entry;
            isHavingProp = true;
        }
    }
}

void PropManager::UnEquip()
{
    // Traced before the reference is reset below, because the event needs the held prop's name and
    // kind.
    if (const PropExtend* held = m_nowHavingProp.get(); held && isHavingProp)
        TraceProp(GameplayEvents::kPropDropped, *held);
    isHavingProp = false;
    m_nowHavingProp.reset();
    for (const Ref<PropExtend>& entry : props)
        showHeldProp(entry, false);
    ReleaseStash();
    showHeldProp(propFist, true);
}

PropKind PropManager::GetHavingPropKind() const
{
    const PropExtend* held = m_nowHavingProp.get();
    return held ? held->propKind : PropKind::Blunt1H;
}

// By the English name, so a trace reads the same in every language.
void PropManager::TraceProp(const char* event, const PropExtend& prop)
{
    GameplayTrace::event(scene(), event)
        .object(GameplayEvents::kWho, object().root())
        .text("prop", prop.propNameEnglish)
        .enumeration(GameplayEvents::kKind, prop.propIdentify);
}

// Activated before the push: a hidden body is out of the physics world and
// would lose the impulse.
void PropManager::ReleaseStash()
{
    // Collected first, because detaching a child shifts the rest: with two children, removing
    // index 0 moves the second to 0 while the loop goes on to 1 and misses it.
    std::vector<Ref<SceneObject>> stashed;
    for (std::size_t i = 0; i < stash().childCount(); ++i)
        stashed.push_back(stash().child(i)->ref());
    for (const Ref<SceneObject>& item : stashed) {
        SceneObject* prop = item.get();
        // Activating one prop may run other code, so each reference is tested again when its turn
        // comes.
        if (!prop)
            continue;
        prop->transform().setParent(nullptr);
        prop->setActive(true);
        if (RigidBody* body = prop->getComponent<RigidBody>())
            body->addForce(Vec3(0.0f, kDropImpulse, 0.0f), ForceMode::Impulse);
    }
}

} // namespace torvel
