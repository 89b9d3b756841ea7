#pragma once
// A self-contained townsperson: walks with its NavAgent to the player (chase)
// or to an escape point, drives its Animator through named parameters (run,
// attack stance, attack, damage, knock-out, stand up), plays its voices,
// counts its own hit points and swaps itself for a ragdoll copy when they run
// out. With a DismemberManager on the same object the hit points follow that
// manager's health every frame. Independent of PersonIndividualManager.
// Receives the clip event "EventAttack". Uses started, tick; a TimedRoutine per
// scream; a DelayedCall per blow to end the hurt state.
#include "game/people/IPerson.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/routine/TimedRoutine.h"
#include "platform/scene/Component.h"

#include <string>

namespace torvel {

class Animator;
class AudioSource;
class DismemberManager;
class NavAgent;
class SceneObject;

class PersonController : public Component, public IPerson {
public:
    // Half the side of the square, on the ground, within which a point is reached.
    static constexpr float adjustValue = 0.6f;
    static constexpr float kDefaultHitPoint = 30.0f;
    static constexpr float kUnderAttackSeconds = 10.0f;

    // Designer fields.
    float hitPoint = 0.0f;  // 0 or less when started reads as kDefaultHitPoint
    Ref<SceneObject> ragdoll;
    Ref<SceneObject> escapePoint;
    std::string characterName;
    Sex sex = Sex::Man;
    AudioClipRef voiceAttack;
    AudioClipRef voiceScream;
    AudioClipRef voiceDamage;
    AudioClipRef voiceKnockOut;
    bool nowEscaping = false;
    bool nowChasing = false;
    float walkSpeed = 0.0f;

    // IPerson.
    Sex GetSex() const override { return sex; }
    NowStatus GetNowStatus() const override { return m_nowStatus; }
    std::string GetName() const override;
    std::string GetGreeting() const override;
    std::string GetPositiveReply() const override;
    std::string GetNegativeReply() const override;
    void Idle() override;
    void Stop() override;
    void Scream() override;
    void Escape() override;
    void Chase() override;
    void AttackIdle() override;
    void Attack() override;
    void Damage(int dmg) override;
    void Damage() override;
    void KnockOut() override;
    void ChangeRagdoll() override;
    bool IsTalking() const override { return m_nowTalking; }
    void StartTalking() override;
    void ExitTalking() override;
    bool IsUnderAttacking() const override { return m_underAttacking; }

    void SetStatusFollow() { m_nowStatus = NowStatus::Follow; }
    void SetStatusFree() { m_nowStatus = NowStatus::Free; }
    bool IsFollower() const { return m_nowStatus == NowStatus::Follow; }

    // "Damage" by name: Damage(amount) with a whole number, else Damage().
    void DamageByMessage(const Args& args);

    // Animation event receiver; the attack itself is dealt elsewhere.
    virtual void EventAttack() {}

    // Whether `point` lies within adjustValue of this object on both ground
    // axes, ends included; height is ignored.
    bool IsReachedTargetPoint(const Vec3& point) const;

    bool isArrived() const { return m_nowArrive; }
    bool isKnockedOut() const { return m_knockOut; }

protected:
    void started() override;
    void tick() override;

private:
    void RunAction();
    TimedRoutine ScreamRoutine();
    void PlayVoice(const AudioClipRef& clip, float volume);
    void PursueEscapePoint();
    void PursuePlayer();

    NowStatus m_nowStatus = NowStatus::Free;
    Ref<SceneObject> m_player;
    Vec3 m_escapePoint{0.0f};
    Vec3 m_playerPoint{0.0f};
    Ref<Animator> m_anim;
    Ref<AudioSource> m_audio;
    Ref<NavAgent> m_agent;
    Ref<DismemberManager> m_dismemMgr;
    bool m_nowTalking = false;
    bool m_nowArrive = false;
    bool m_knockOut = false;
    bool m_underAttacking = false;
};

} // namespace torvel
