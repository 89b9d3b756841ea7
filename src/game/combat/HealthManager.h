#pragma once
// Health of one character (the player or a townsperson), on its root object.
// Receives the damage message "ApplyDamage" through a one-second damage gate,
// plays the hit state, effect and voice, splashes blood and shows the damage
// number; heals itself once a real second while alive; and on the first tick at
// or below zero runs the death sequence once: limp puppet or ragdoll copy, the
// spawner told, and either game over (player) or the knock-out counted by kind
// of person and of blow (townsperson). Writes "damage" and "knockOut" to the
// gameplay trace. Uses started, tick.
#include "game/frame/MyCommon.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Value.h"
#include "platform/routine/TimedRoutine.h"
#include "platform/scene/Component.h"

#include <string>

namespace torvel {

class Animator;
class BloodSplashEmitter;
class DamageUI;
class ParticleEffect;
class PersonIndividualManager;
class RagdollPuppet;
class Spawner;

class HealthManager final : public Component {
public:
    static constexpr const char* kHitEffectName = "HitEffect";
    static constexpr const char* kHitEffectHighName = "HitEffectHigh";
    static constexpr const char* kGuardTag = "Guard";
    static constexpr const char* kDamageState = "ApplyDamage";
    static constexpr const char* kForwardParameter = "Forward";
    static constexpr const char* kIsDieParameter = "IsDie";
    static constexpr const char* kDieTrigger = "Die";
    static constexpr float kPlayerFactor = 0.7f;
    static constexpr float kGuardFactor = 0.3f;
    static constexpr float kHighHitAmount = 10.0f;  // from here the critical effect plays
    static constexpr float kLowHitAmount = 0.2f;    // below this no effect plays
    static constexpr float kBloodFactor = 10.0f;    // on top of m_adjust: a blow of 1 splashes 100

    // Designer fields.
    bool isPlayer = false;
    float health = 0.0f;
    float m_currentHealth = 0.0f;  // overwritten with health when started
    float m_autoHealingValue = 0.0f;
    Ref<BloodSplashEmitter> m_blood;
    Ref<Animator> m_anim;
    AudioClipRef voiceDamage;
    AudioClipRef voiceDie;
    Ref<ParticleEffect> effectHit;
    Ref<ParticleEffect> effectHitHigh;
    Ref<SceneObject> mainObj;
    Ref<SceneObject> ragdollObj;
    std::string m_spawnerObjectName;
    Ref<Spawner> m_spawner;
    bool m_readyDamage = false;  // closed until started, then for m_damageInterval after each accepted blow

    void ApplyDamage(const Args& param);
    void Die();
    void RunDeath();
    void Healing(float val);
    float GetMaxHealth() const { return health; }
    float GetCurrentHealth() const { return m_currentHealth; }
    bool IsAlive() const { return m_currentHealth > 0.0f; }
    bool IsDying() const { return m_currentHealth < health / 3.0f; }
    void SetSpawner(Ref<Spawner> spawner);
    void ReadyDamage();

    bool isDead() const { return m_die; }
    bool isRagdoll() const { return m_isRagdoll; }
    HowAttackKind lastKindOfDamage() const { return m_currenKindOfDamege; }

protected:
    void started() override;
    void tick() override;

private:
    TimedRoutine AutoHealing();
    void FindReferences();
    void ReportMissingFeedback() const;
    bool TakeOrigin(const Args& param);
    bool IsGuarding() const;
    void PlayHitReaction(float amount, const Vec3& position);
    void PlayHitEffect(float amount, const Vec3& position);
    void PlayVoice(const AudioClipRef& clip);
    void ShowBlowResult(float amount, const Vec3& position);
    void CloseDamageGate();
    void SwapForRagdoll();
    void EndGame();
    void CountKnockOut();
    void CountKnockOutByKind();
    void TraceDamage(float taken, const Args& param);
    void TraceKnockOut();

    Ref<PersonIndividualManager> m_piMgr;
    Ref<RagdollPuppet> m_myRagdollPuppet;
    Ref<DamageUI> m_damageUI;
    bool m_die = false;
    HowAttackKind m_currenKindOfDamege = HowAttackKind::NonPlayer;
    Ref<SceneObject> m_lastAttacker;  // of the last accepted blow on a townsperson, for the trace
    float m_adjust = 10.0f;
    float m_damageInterval = 1.0f;
    bool m_isRagdoll = false;
};

} // namespace torvel
