/*
 * Keeps one fight target and the health looked up for it. Blows and bumps only set fightingTarget;
 * tick then drops a dead target and compares the rest with the one noted last frame, so a target
 * raises one event however often it is set again. The health questions all go through
 * GetTargetHealth, which refreshes the cache when the target has changed.
 */
#include "game/people/FightEncounter.h"

#include "game/combat/HealthManager.h"
#include "game/frame/GameplayEvents.h"
#include "platform/physics/Contact.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/trace/GameplayTrace.h"

namespace torvel {

namespace {

const auto registeredFightEncounter = ComponentType<FightEncounter>("FightEncounter")
                            .field("targetTag", &FightEncounter::targetTag)
                            .field("excludeTargetTag", &FightEncounter::excludeTargetTag)
                            .operation("SetFightingTarget", &FightEncounter::SetFightingTarget)
                            .operation("GetFightingTarget", &FightEncounter::GetFightingTarget)
                            .operation("InitFightingTarget", &FightEncounter::InitFightingTarget)
                            .operation("IsTargetAlive", &FightEncounter::IsTargetAlive)
                            .operation("IsTargetDying", &FightEncounter::IsTargetDying);

// The body object of a root: what persons walk to, face and strike.
Ref<SceneObject> bodyOf(SceneObject& root)
{
    return root.childCount() > 0 ? root.child(0)->ref() : Ref<SceneObject>();
}

} // namespace

void FightEncounter::started() { m_selfRoot = object().root()->ref(); }

void FightEncounter::tick()
{
    // The drop comes before the comparison, so a target that is already dead is never announced.
    // IsTargetAlive is also true without a target, hence the test of fightingTarget first.
    if (fightingTarget && !IsTargetAlive())
        InitFightingTarget();
    if (fightingTarget.get() == m_currentFightingTarget.get())
        return;
    // Also stores an empty target, so that fighting the same person again later counts as a new
    // fight.
    m_currentFightingTarget = fightingTarget;
    if (SceneObject* target = fightingTarget.get())
        GameplayTrace::event(scene(), GameplayEvents::kFightStarted)
            .object(GameplayEvents::kWho, object().root())
            .object(GameplayEvents::kTarget, target->root());
}

// A bump matches tags loosely (a target tag "Player" also takes "PlayerAI")
// and tells persons apart by name, unlike a reported blow.
void FightEncounter::contactBegan(const Contact& contact)
{
    SceneObject* other = contact.object.get();
    if (!other)
        return;
    SceneObject& root = *other->root();
    // Only targetTag is matched as a substring; the excluded tag must be equal. An empty targetTag
    // lets every tag through here.
    if (root.tag().find(targetTag) == std::string::npos || root.tag() == excludeTargetTag)
        return;
    if (root.name() != object().root()->name())
        fightingTarget = bodyOf(root);
}

void FightEncounter::SetFightingTarget(Ref<SceneObject> target)
{
    SceneObject* attacker = target.get();
    if (!attacker)
        return;
    SceneObject& root = *attacker->root();
    if (root.tag() == excludeTargetTag || root.tag() != targetTag)
        return;
    // Compares the root objects themselves, so another person with the same name still counts. A
    // root without children gives an empty target.
    if (&root != object().root())
        fightingTarget = bodyOf(root);
}

// Hides a target whose health has run out even before the next tick drops it.
Ref<SceneObject> FightEncounter::GetFightingTarget()
{
    if (!fightingTarget || IsTargetAlive())
        return fightingTarget;
    return {};
}

// Clears the cache together with the target, so the next lookup starts afresh.
void FightEncounter::InitFightingTarget()
{
    fightingTarget.reset();
    m_ownerOfHealthMgr.reset();
    m_healthMgr.reset();
}

HealthManager* FightEncounter::GetTargetHealth()
{
    SceneObject* target = fightingTarget.get();
    const bool otherOwner = m_ownerOfHealthMgr.get() != target;
    // An empty result is looked up again only until tick has noted the target; after that the
    // target counts as having no health component.
    const bool emptyForNewTarget = !m_healthMgr && target && target != m_currentFightingTarget.get();
    if (otherOwner || emptyForNewTarget) {
        HealthManager* health = target ? target->root()->getComponent<HealthManager>() : nullptr;
        m_healthMgr = health ? health->ref<HealthManager>() : Ref<HealthManager>();
        // Stored even when no health was found, so the owner test does not repeat the search on
        // each call.
        m_ownerOfHealthMgr = fightingTarget;
    }
    return m_healthMgr.get();
}

bool FightEncounter::IsTargetAlive()
{
    const HealthManager* health = GetTargetHealth();
    // A target without health counts as alive and therefore stays until something else replaces or
    // clears it.
    return !health || health->GetCurrentHealth() > 0.0f;
}

// Without a health component the target cannot be dying; callers only ask
// with a target set, and every fightable root carries one.
bool FightEncounter::IsTargetDying()
{
    const HealthManager* health = GetTargetHealth();
    // Strictly below a third: with a maximum of 90, a health of 30 is not dying yet but 29 is. A
    // dead target also passes.
    return health && health->GetCurrentHealth() < health->GetMaxHealth() / 3.0f;
}

} // namespace torvel
