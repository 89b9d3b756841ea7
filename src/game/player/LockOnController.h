#pragma once
// Lock-on for a character: the last other character (a root whose tag
// contains "Player") whose collider enters this object's trigger volume is
// the target, and every frame, while the target lives, the controller turns
// its parent to face the target's body. A newcomer replaces the target; the
// target leaving unlocks, even with others still inside. A fight-search
// volume and the controller's own character are ignored.
// Uses started, tick, zoneEntered, zoneLeft.
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace torvel {

class PersonIndividualManager;

class LockOnController final : public Component {
public:
    static constexpr const char* kSearchFightingName = "SearchFightingTrigger";
    static constexpr const char* kCharacterTag = "Player";  // contained: also "PlayerAI" and "PlayerCar"
    // A knocked-out person's body goes back to the pool and may come out again
    // anywhere; a target this far off is not the one that stepped up.
    static constexpr float kLostReach = 6.0f;  // metres

    bool isLookOn() const { return m_isLookOn; }
    SceneObject* lockOnTarget() const { return m_lockOnTarget.get(); }

    // Public so that a test can enter and leave with colliders of its own.
    void zoneEntered(Collider& other) override;
    void zoneLeft(Collider& other) override;

protected:
    void started() override;
    void tick() override;

private:
    SceneObject* characterOf(Collider& other) const;
    bool targetLives() const;

    Ref<SceneObject> m_rootSelf;
    Ref<SceneObject> m_parent;
    bool m_isLookOn = false;
    Ref<SceneObject> m_lockOnTarget;
    Ref<PersonIndividualManager> m_piMgr;
};

} // namespace torvel
