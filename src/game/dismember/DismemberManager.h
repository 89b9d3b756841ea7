#pragma once
// The dismemberment health of one character, on its root object, with the
// limbs (GenericDismembering) on its bones. Every blow to a limb lowers it;
// at zero, or when a fatal limb comes off, the character dies once: a ragdoll,
// a death animation or nothing (left to the listeners of OnDie). A severed
// limb sets off a blood effect along the limb (or the AdvancedDismember
// reaction of its body part), a sound, crippling and maybe death.
//
// On the puppet rig the ragdoll is the character's RagdollPuppet going limp,
// the chest and head are its muscles, and the animation controller is the
// body's. Raises OnDamage, OnDie, OnCripple, OnDismember (bound in scene
// data). Uses created.
#include "game/dismember/DismemberEvent.h"
#include "game/dismember/DismemberTypes.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

#include <string>

namespace torvel {

class AdvancedDismember;
class Animator;
class AudioSource;
class Collider;
class RagdollPuppet;
class RigidBody;
struct MinMaxCurve;

class DismemberManager final : public Component {
public:
    static constexpr float kRemoveAfterDeath = 5.0f;
    static constexpr float kDefaultPush = -100.0f;  // along the root's forward: a blow from the front

    // Designer fields.
    float initialHealth = 10.0f;
    float health = 0.0f;
    DEATHTYPE deathType = DEATHTYPE::RAGDOLL;
    std::string animationStateName = "Death";
    bool dieOnCripple = true;
    std::string fallAnimation;
    AudioClipRef deathSound;
    bool isDead = false;
    bool _canWalk = true;
    bool handleOwnHealth = true;
    Ref<SceneObject> bloodEffect;
    float bloodEffectDuration = 0.0f;  // 0: as long as its particles live
    AudioClipRef soundEffect;
    DismemberEvent<DAMAGETYPE> OnDismember;
    DismemberEvent<float> OnDamage;
    DismemberEvent<> OnDie;
    DismemberEvent<> OnCripple;
    // Read by nothing at run time: each limb's own dmgMultiplier scales damage.
    float dmgArms = 0.5f;
    float dmgLowerLeg = 0.5f;
    float dmgFootHand = 0.1f;
    float dmgHead = 2.0f;
    float dmgUpperLeg = 0.8f;
    float dmgBody = 1.0f;

    // State, taken at created.
    Ref<AudioSource> audio;
    Ref<Animator> animator;
    Ref<AdvancedDismember> advDismember;
    bool customDeathAnimation = false;

    float GetHealth() const { return health; }
    bool canWalk() const { return _canWalk; }
    void setCanWalk(bool value);

    void Damage(float amount);
    void Damage(float amount, const Vec3& addForce);
    void Die(const Vec3& addForce);
    // A limb came off at `placement` (its bone).
    void OnLimbDie(DAMAGETYPE dmgType, SceneObject& placement, bool dieOnDismember);
    void Ragdoll(bool activate);
    void Reset();
    void PlaySound(const AudioClipRef& clip);
    void SetEffectTransform(SceneObject& parent, SceneObject& effect) const;
    float GetEffectDuration(const SceneObject& effect) const;
    static float getMaxTime(const MinMaxCurve& curve);

    // A copy of an effect template at a bone, faced along the limb; nothing
    // without a template. The caller removes it.
    SceneObject* MakeEffect(const SceneObject* effectTemplate, SceneObject& bone);
    // Whether the head is still on: its collider is on.
    bool IsHeadOn() const;

protected:
    void created() override;

private:
    void DieAsRagdoll(const Vec3& addForce);
    void PlaySoundAt(const AudioClipRef& clip, const Vec3& position);
    void StopAudio();
    RagdollPuppet* Puppet() const;
    RigidBody* ChestBody() const;
    Collider* HeadCollider() const;
};

} // namespace torvel
