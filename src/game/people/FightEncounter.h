#pragma once
// Holds whom this person fights: the body object (first child of the root) of
// one person or of the player. A target comes from a reported blow
// (SetFightingTarget, exact tag match), from a bump (contactBegan, tag match by
// substring and persons told apart by root name) or from joining a mate's fight.
// The target is dropped on the first frame its health is 0 or less. Caches the
// target's HealthManager. Tick notes a new target as a "fightStarted" event of
// the gameplay trace, whichever way it came. Uses started, tick, contactBegan.
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

#include <string>

namespace torvel {

class HealthManager;
class SceneObject;

class FightEncounter final : public Component {
public:
    // Designer fields.
    std::string targetTag;         // tag of roots that may be fought
    std::string excludeTargetTag;  // tag of roots that are never fought

    Ref<SceneObject> fightingTarget;  // none when there is no target

    void SetFightingTarget(Ref<SceneObject> target);
    Ref<SceneObject> GetFightingTarget();
    void InitFightingTarget();
    HealthManager* GetTargetHealth();
    bool IsTargetAlive();
    bool IsTargetDying();

    SceneObject* currentFightingTarget() const { return m_currentFightingTarget.get(); }

protected:
    void started() override;
    void tick() override;
    void contactBegan(const Contact& contact) override;

private:
    Ref<SceneObject> m_currentFightingTarget;  // the target as it was at the end of the last frame
    Ref<HealthManager> m_healthMgr;
    Ref<SceneObject> m_ownerOfHealthMgr;  // the target m_healthMgr was looked up for
    Ref<SceneObject> m_selfRoot;
};

} // namespace torvel
