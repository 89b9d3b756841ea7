#pragma once
// A townsperson's identity card and mood, on the person's root object. Owns who
// the person is (names, gender, group, personality, kind), where it goes, how it
// attacks, what it is worth at a knock-out, its mood (Status), its name label and
// mood icons, and the following relation. Decides nothing by itself: its queries
// and mood changes are the vocabulary of the person's behaviour tree, and the
// health component reports attackers (SetFightingTarget) and the death (Die).
// The fighting target itself lives in the FightEncounter. Shows its mood lines
// through the TalkingManager at most once per 4 to 7 real seconds. A change of
// mood is a "mood" event of the gameplay trace. Uses started, tick, disabled.
#include "game/people/PersonEnums.h"
#include "platform/ai/TaskStatus.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/routine/TimedRoutine.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <string>
#include <vector>

namespace torvel {

class Animator;
class BehaviourTreeTask;
class FightEncounter;
class HealthManager;
class NavAgent;
class RigidBody;
class SceneObject;
class TalkingManager;
class UiText;

class PersonIndividualManager final : public Component {
public:
    static constexpr std::int32_t kDefaultScore = 10;
    static constexpr const char* kKnockOutSuffix = " [K.O]";
    static constexpr const char* kFightingParameter = "IsFighting";
    static constexpr const char* kAttackTag = "Attack";
    // Degrees a second the body turns to face its fighting target.
    static constexpr float kFightTurnSpeed = 540.0f;
    // A calm person far from the player thinks and is animated on one frame
    // in this many.
    static constexpr int kFarDetailStride = 3;

    // Designer fields.
    std::string characterName;
    std::string characterNameEnglish;
    std::int32_t m_score = 0;  // 0 reads as kDefaultScore
    Ref<UiText> m_textName;
    Ref<SceneObject> m_iconAngry;
    Ref<SceneObject> m_iconScared;
    Gender gender = Gender::Male;
    MateGroup mateGroup = MateGroup::None;
    Personality personality = Personality::Normal;
    Identify identify = Identify::StudentNormal;
    AttackType attackType = AttackType::Puncher;
    float minAttackInterval = 0.0f;  // seconds
    float maxAttackInterval = 0.0f;  // 0 or less: every pause is 2 seconds
    Ref<SceneObject> destinationMyHome;
    Ref<SceneObject> destinationMyPlace;
    Ref<SceneObject> destinationMyPlaceGym;
    Ref<SceneObject> destinationTrain;
    std::vector<Ref<SceneObject>> destinationOtherPlace;
    std::vector<Ref<SceneObject>> patrolWaypoints;
    std::string waypointPathName;
    PurposeBehaviour m_purposeBehaviour = PurposeBehaviour::None;  // None reads as GoSchool
    Status m_currentStatus = Status::Calmdown;
    Ref<HealthManager> m_healthMgr;
    Ref<FightEncounter> m_fightEnc;
    Ref<TalkingManager> m_talkingMgr;
    Ref<SceneObject> characterController;  // the body object; the first child when unset

    // State written by the talking, fight-search and spawning code.
    bool isTalking = false;
    Ref<SceneObject> talkingTarget;
    bool isLookingOtherFighting = false;
    Ref<SceneObject> lookingOtherFightingTarget;
    bool isFollowing = false;  // set and cleared together with followingTarget
    Ref<SceneObject> followingTarget;

    // Identity and talking.
    std::string GetName() const;
    SceneObject& GetRoot() const;
    PurposeBehaviour GetPurposeBehaviour() const { return m_purposeBehaviour; }
    Ref<TalkingManager> GetTalkingManager() const { return m_talkingMgr; }
    void SetTalkingManager(Ref<TalkingManager> tm) { m_talkingMgr = std::move(tm); }
    bool CanTalking() const;
    void FirstGreeting();
    void PositiveReply();
    void SetFollowing(Ref<SceneObject> target);
    void ReleaseFollowing();

    // Queries for the behaviour tree.
    Ref<SceneObject> GetDestination() const;
    bool IsDestinationCorrectPosition() const;
    std::string GetArrivalMotion() const;
    const std::vector<Ref<SceneObject>>& GetPatrolWaypoints() const { return patrolWaypoints; }
    float GetMoveMotion() const;
    std::string GetAttackMotion() const;
    float GetAttackInterval() const;
    bool IsAttacking() const;
    bool IsAlive() const;
    Status GetStatus() const { return m_currentStatus; }
    bool IsNormal() const { return m_currentStatus == Status::Calmdown; }
    bool IsScared() const { return m_currentStatus == Status::Scared; }
    bool IsAngry() const { return m_currentStatus == Status::Angry; }
    bool IsTemper() const { return personality == Personality::Temper; }

    // Fighting target, kept in the FightEncounter.
    void SetFightingTarget(Ref<SceneObject> target);
    Ref<SceneObject> GetFightingTarget() const;
    void ClearFightingTarget();
    bool GetIsTargetAlive() const;
    bool GetIsTargetDying() const;

    // Mood.
    void BeAngry();
    void BeScared();
    void BeCalmdown();

    // Death and reward; runs once.
    void Die();
    std::int32_t GetWorth() const { return m_score == 0 ? kDefaultScore : m_score; }

    // Helpers that the trees use to act on the answers above.
    void PlayMotion(std::string motion);          // crossfades to that state; "None" plays nothing
    Ref<SceneObject> GetNextPatrolWaypoint();     // patrolWaypoints in turn, round and round
    bool IsFightingTargetWithin(float distance) const;
    TaskStatus FaceFightingTarget();              // Running while it turns, Success once facing
    Vec3 GetEscapePoint(float distance) const;    // a point that far from the target, away from it
    void StandStill();                            // stops the body's navigation agent; Resume walks on
    std::string GetWaypointPathName() const { return waypointPathName; }
    bool IsFollowing() const { return isFollowing && followingTarget; }
    Ref<SceneObject> GetFollowingTarget() const { return followingTarget; }
    bool IsLookingOtherFighting() const { return isLookingOtherFighting; }
    Ref<SceneObject> GetLookingOtherFightingTarget() const { return lookingOtherFightingTarget; }
    bool HasDestination() const;  // GetDestination names a place that exists
    // The next stop of the day: one of destinationOtherPlace other than where
    // the person stands, drawn among those within `within` metres when there
    // are such; GetDestination when the list offers nothing.
    Ref<SceneObject> GetOtherPlace(float within) const;
    void ArriveAtDestination() { ++m_destinationsReached; }

    bool isDead() const { return m_isDead; }
    bool isMessageShown() const { return m_nowMessageShown; }
    bool baseCanTalking() const { return m_baseCanTalking; }
    int destinationsReached() const { return m_destinationsReached; }

protected:
    void started() override;
    void tick() override;
    void disabled() override;

private:
    TimedRoutine MoodMessage(MessageStatus kind);
    void ShowMoodLine(MessageStatus kind);
    void ShowIcons(bool angry, bool scared);
    void UpdateFollowing();
    void UpdateDetail();
    bool WalksByAgent() const;
    void SetFightingFlag(bool on);
    void SetMood(Status mood);
    SceneObject* BodyObject() const;

    Ref<Animator> m_anim;
    Ref<BehaviourTreeTask> m_tree;
    Ref<RigidBody> m_bodyRigid;
    Ref<NavAgent> m_bodyAgent;
    bool m_isDead = false;
    bool m_baseCanTalking = false;
    bool m_nowMessageShown = false;
    std::size_t m_nextPatrolIndex = 0;
    int m_destinationsReached = 0;  // errand places walked to, for the town's census
};

} // namespace torvel
