#pragma once
// The person's eyes for fights: the trigger volume on the child named
// "SearchFightingTrigger". An angry, living townsperson that comes in either
// draws this person into its fight ("fightJoined" in the gameplay trace),
// when it is a group mate, or is watched: the object one level above the
// volume turns to face it, and the person's isLookingOtherFighting tells the
// behaviour tree. The watching status is
// refreshed every 5 real seconds and by GetIsLookingFight; the refresh starts
// again when a hidden person is shown. Uses started, enabled, tick,
// zoneEntered, zoneLeft.
#include "platform/core/Ref.h"
#include "platform/routine/RoutineHandle.h"
#include "platform/routine/TimedRoutine.h"
#include "platform/scene/Component.h"

namespace torvel {

class PersonIndividualManager;
class SceneObject;

class SearchFighting final : public Component {
public:
    static constexpr const char* kObjectName = "SearchFightingTrigger";
    static constexpr float kRefreshSeconds = 5.0f;

    bool GetIsLookingFight();

    SceneObject* lookingCharacter() const { return m_lookingCharacter.get(); }
    SceneObject* currentLookingCharacter() const { return m_currentLookingCharacter.get(); }

protected:
    void started() override;
    void enabled() override;
    void tick() override;
    void zoneEntered(Collider& other) override;
    void zoneLeft(Collider& other) override;

private:
    TimedRoutine RefreshLoop();
    void UpdateLookingStatus();
    void JoinMateFight(PersonIndividualManager& mate);
    bool IsWatchedFighting() const;

    RoutineHandle m_refresh;
    Ref<SceneObject> m_rootSelf;
    Ref<PersonIndividualManager> m_myCharacterPiMgr;
    bool m_isLookingFight = false;
    Ref<SceneObject> m_lookingCharacter;
    Ref<PersonIndividualManager> m_lookingCharacterPiMgr;
    Ref<SceneObject> m_currentLookingCharacter;
    Ref<PersonIndividualManager> m_currentLookingCharacterPiMgr;
};

} // namespace torvel
