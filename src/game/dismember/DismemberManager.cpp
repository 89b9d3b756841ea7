/*
 * Keeps a character's overall health and turns its loss, or the loss of a limb, into a single
 * death. Damage raises OnDamage, lowers health and calls Die at zero; setCanWalk and OnLimbDie can
 * reach Die too, and the isDead flag set there stops a second run. Die picks the ragdoll, the
 * animation or neither, then deals with sound, OnDie and removal of the root object. Reset
 * restores health and walking and, after a death, the limbs as well. The puppet is looked up on
 * each use, so its helpers must cope with there being none.
 */
#include "game/dismember/DismemberManager.h"

#include "game/dismember/AdvancedDismember.h"
#include "game/dismember/GenericDismembering.h"
#include "game/frame/TracedSound.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClipField.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/puppet/RagdollPuppet.h"
#include "platform/render/ParticleEffect.h"
#include "platform/routine/DelayedCall.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/ObjectCloner.h"
#include "platform/scene/Scene.h"

#include <algorithm>

namespace torvel {
namespace {

const auto registeredDismemberManager =
    ComponentType<DismemberManager>("DismemberManager")
        .field("initialHealth", &DismemberManager::initialHealth)
        .field("health", &DismemberManager::health)
        .field("deathType", &DismemberManager::deathType)
        .field("animationStateName", &DismemberManager::animationStateName)
        .field("dieOnCripple", &DismemberManager::dieOnCripple)
        .field("fallAnimation", &DismemberManager::fallAnimation)
        .field("deathSound", &DismemberManager::deathSound)
        .field("isDead", &DismemberManager::isDead)
        .field("_canWalk", &DismemberManager::_canWalk)
        .field("handleOwnHealth", &DismemberManager::handleOwnHealth)
        .field("bloodEffect", &DismemberManager::bloodEffect)
        .field("bloodEffectDuration", &DismemberManager::bloodEffectDuration)
        .field("soundEffect", &DismemberManager::soundEffect)
        .field("OnDismember", &DismemberManager::OnDismember)
        .field("OnDamage", &DismemberManager::OnDamage)
        .field("OnDie", &DismemberManager::OnDie)
        .field("OnCripple", &DismemberManager::OnCripple)
        .field("dmgArms", &DismemberManager::dmgArms)
        .field("dmgLowerLeg", &DismemberManager::dmgLowerLeg)
        .field("dmgFootHand", &DismemberManager::dmgFootHand)
        .field("dmgHead", &DismemberManager::dmgHead)
        .field("dmgUpperLeg", &DismemberManager::dmgUpperLeg)
        .field("dmgBody", &DismemberManager::dmgBody)
        .operation("GetHealth", &DismemberManager::GetHealth)
        .operation("Reset", &DismemberManager::Reset);

template <class T>
Ref<T> refOf(T* component)
{
    return component ? component->template ref<T>() : Ref<T>();
}

} // namespace

void DismemberManager::created()
{
    audio = refOf(object().getComponent<AudioSource>());
    // The puppet rig animates the body, a child of the root.
    animator = refOf(object().getComponentInChildren<Animator>(true));
    advDismember = refOf(object().getComponent<AdvancedDismember>());
    // Cleared before Reset, which would otherwise respawn the limbs of a character only now being
    // created.
    isDead = false;
    Reset();
}

void DismemberManager::setCanWalk(bool value)
{
    if (isDead)
        return;
    _canWalk = value;
    if (value)
        return;
    if (dieOnCripple)
        Die(Vec3(0.0f));
    else if (!fallAnimation.empty())
        if (Animator* anim = animator.get())
            anim->Play(fallAnimation);
}

void DismemberManager::Damage(float amount)
{
    // The push is the root's forward times -100, so it throws the body backwards.
    if (!isDead)
        Damage(amount, transform().forward() * kDefaultPush);
}

void DismemberManager::Damage(float amount, const Vec3& addForce)
{
    if (isDead)
        return;
    // Listeners hear of the blow before health drops, and also when handleOwnHealth is off and
    // health is left alone here.
    OnDamage.invoke(amount);
    if (!handleOwnHealth)
        return;
    health -= amount;
    // Health never stays below zero: 10 less a blow of 12 is stored as 0, then the character dies.
    if (health <= 0.0f) {
        health = 0.0f;
        Die(addForce);
    }
}

void DismemberManager::Die(const Vec3& addForce)
{
    if (isDead)
        return;
    // Set before any effect or event, so a listener that calls Damage or Die again returns at the
    // guard.
    isDead = true;
    // With health handled elsewhere, death is only the event: no ragdoll, sound or removal.
    if (!handleOwnHealth) {
        OnDie.invoke();
        return;
    }
    if (deathType == DEATHTYPE::ANIMATION) {
        if (Animator* anim = animator.get())
            anim->Play(animationStateName);
    } else if (deathType == DEATHTYPE::RAGDOLL && !customDeathAnimation) {
        DieAsRagdoll(addForce);
    }
    // The flag holds back the ragdoll for one death only.
    customDeathAnimation = false;
    // Stopping must come before the death sound, which plays on the same source.
    StopAudio();
    // IsHeadOn needs a puppet with a head muscle, so without one the death is silent, as it is
    // after the head is severed.
    if (deathSound && IsHeadOn())
        PlaySound(deathSound);
    OnDie.invoke();
    if (deathType != DEATHTYPE::CUSTOM)
        scene().removeAfter(*object().root(), kRemoveAfterDeath);
}

void DismemberManager::OnLimbDie(DAMAGETYPE dmgType, SceneObject& placement, bool dieOnDismember)
{
    if (AdvancedDismember* advanced = advDismember.get())
        advanced->OnDismember(dmgType, placement, dieOnDismember);
    else if (SceneObject* effect = MakeEffect(bloodEffect.get(), placement))
        scene().removeAfter(*effect, bloodEffectDuration > 0.0f ? bloodEffectDuration : GetEffectDuration(*effect));
    // The character may have died a moment ago: LimbDie runs Cripple before this call, and losing
    // a leg can kill through setCanWalk.
    if (isDead) {
        StopAudio();
        return;
    }
    if (dieOnDismember)
        Die(Vec3(0.0f, 0.0f, -1.0f));
    else if (soundEffect)
        PlaySoundAt(soundEffect, placement.transform().position());
}

void DismemberManager::Ragdoll(bool activate)
{
    if (RagdollPuppet* puppet = Puppet()) {
        // The puppet owns its bodies' kinematic flags: limp when dead, driven when alive.
        if (activate)
            puppet->Kill();
        else if (!puppet->isAlive())
            puppet->Resurrect();
        return;
    }
    for (RigidBody* body : object().getComponentsInChildren<RigidBody>(true))
        body->setKinematic(!activate);
}

// Severed limbs come back only after a death; a living character regains health and walking but
// not its lost limbs. The old isDead must be read before it is cleared.
void DismemberManager::Reset()
{
    if (isDead)
        for (GenericDismembering* limb : object().getComponentsInChildren<GenericDismembering>(true))
            limb->DoRespawn();
    isDead = false;
    health = initialHealth;
    _canWalk = true;
    Ragdoll(false);
}

void DismemberManager::PlaySound(const AudioClipRef& clip)
{
    PlaySoundAt(clip, object().root()->transform().position());
}

void DismemberManager::SetEffectTransform(SceneObject& parent, SceneObject& effect) const
{
    const Transform* above = parent.transform().parent();
    // The direction runs from the parent bone to this one. With the parent at (0, 2, 0) and the
    // bone at (0, 1, 0) it is (0, -1, 0), so the effect's +Z turns to point down. A bone without a
    // parent, or at the same place, keeps the effect's rotation, as a zero vector cannot be
    // normalized.
    const Vec3 along = above ? parent.transform().position() - above->position() : Vec3(0.0f);
    if (glm::length(along) > 1e-5f)
        effect.transform().setRotation(Quat(Vec3(0.0f, 0.0f, 1.0f), glm::normalize(along)));
    effect.transform().setParent(&parent, true);
}

float DismemberManager::GetEffectDuration(const SceneObject& effect) const
{
    const ParticleEffect* particles = effect.getComponentInChildren<ParticleEffect>(true);
    if (!particles)
        return bloodEffectDuration;
    // The last particle may be born at the end of the emission and then live its full time: a
    // delay of 0.5, a duration of 1 and a lifetime of 2 give 3.5.
    return getMaxTime(particles->startDelay) + particles->duration + particles->startLifetime.constant();
}

float DismemberManager::getMaxTime(const MinMaxCurve& curve)
{
    switch (curve.mode) {
    case CurveMode::Constant:
    case CurveMode::TwoConstants:
        return curve.constantMax;
    case CurveMode::Curve:
    case CurveMode::TwoCurves:
        // A curve counts by its value at its end, not its peak: 0.5 there with a multiplier of 4
        // gives 2.
        return curve.curveMax.evaluate(1.0f) * curve.curveMultiplier;
    }
    return 0.0f;
}

SceneObject* DismemberManager::MakeEffect(const SceneObject* effectTemplate, SceneObject& bone)
{
    if (!effectTemplate)
        return nullptr;
    // The identity rotation stays if SetEffectTransform finds no limb direction.
    SceneObject& effect = cloneObject(scene(), *effectTemplate, bone.transform().position(), kIdentityRotation);
    effect.setActive(true);
    SetEffectTransform(bone, effect);
    return &effect;
}

// LimbDie switches off the colliders of a severed limb, and that is what this reads for the head.
bool DismemberManager::IsHeadOn() const
{
    const Collider* head = HeadCollider();
    return head && head->isEnabled();
}

void DismemberManager::DieAsRagdoll(const Vec3& addForce)
{
    // Without a puppet the animator drives the same object's hierarchy as the bodies, so it is
    // turned off before they are freed. With a puppet it keeps running.
    if (Animator* anim = animator.get(); anim && !Puppet())
        anim->setEnabled(false);
    Ragdoll(true);
    // The push follows the switch to ragdoll because a kinematic body does not respond to
    // impulses. Without a puppet there is no chest to push.
    if (RigidBody* chest = ChestBody())
        chest->addForce(addForce, ForceMode::Impulse);
}

void DismemberManager::PlaySoundAt(const AudioClipRef& clip, const Vec3& position)
{
    // The position matters only when the object has no AudioSource of its own.
    if (AudioSource* source = audio.get())
        TracedSound::playOneShot(*source, clip);
    else
        AudioSource::PlayClipAtPoint(scene(), clip, position);
}

void DismemberManager::StopAudio()
{
    if (AudioSource* source = audio.get())
        source->Stop();
}

RagdollPuppet* DismemberManager::Puppet() const { return object().getComponentInChildren<RagdollPuppet>(true); }

RigidBody* DismemberManager::ChestBody() const
{
    const RagdollPuppet* puppet = Puppet();
    const Muscle* chest = puppet ? puppet->muscle(HumanBodyBones::Chest) : nullptr;
    return chest ? chest->body.get() : nullptr;
}

Collider* DismemberManager::HeadCollider() const
{
    const RagdollPuppet* puppet = Puppet();
    const Muscle* head = puppet ? puppet->muscle(HumanBodyBones::Head) : nullptr;
    return head ? head->collider.get() : nullptr;
}

} // namespace torvel
