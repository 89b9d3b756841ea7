/*
 * Turns the start of a physical contact into a damage message. started() caches the audio source
 * and settles the multiplier; contactBegan() then filters the contact, chooses a speed and, if
 * that is high enough, traces the hit, messages the struck root and plays the sound. It keeps no
 * record of past contacts, so two qualifying contacts send two messages.
 */
#include "game/combat/Damager.h"

#include "game/combat/DamageMessage.h"
#include "game/frame/GameplayEvents.h"
#include "game/frame/TracedSound.h"
#include "platform/audio/AudioClipField.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Contact.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/Scene.h"
#include "platform/trace/GameplayTrace.h"

#include <algorithm>

namespace torvel {
namespace {

const auto registeredDamager = ComponentType<Damager>("Damager")
                                   .field("canApplyDamage", &Damager::canApplyDamage)
                                   .field("kind", &Damager::kind)
                                   .field("whoes", &Damager::whoes)
                                   .layerMaskField("targetLayers", &Damager::targetLayers)
                                   .field("damageMultiplier", &Damager::damageMultiplier)
                                   .field("soundHit", &Damager::soundHit)
                                   .field("useImpactSpeed", &Damager::useImpactSpeed);

} // namespace

void Damager::started()
{
    AudioSource* audio = object().getComponent<AudioSource>();
    m_audio = audio ? audio->ref<AudioSource>() : Ref<AudioSource>();
    // Zero, the field's default, would send blows without damage, and a negative value would raise
    // the victim's health.
    if (damageMultiplier <= 0.0f)
        damageMultiplier = 1.0f;
}

void Damager::contactBegan(const Contact& contact)
{
    SceneObject* struck = contact.object.get();
    const RigidBody* body = contact.rigidbody.get();
    if (!struck || !body || !canApplyDamage || !LayerMask::contains(targetLayers, struck->layer()))
        return;
    // A stand-in is placed, not pushed: struck, the simulated body it stands
    // in for would have been shoved to about the striker's speed.
    const float own = glm::length(body->isStandIn() ? contact.relativeVelocity : body->velocity());
    // With the flag on, a body at 3 m/s in an 11 m/s impact gives max(3, 11) = 11 and passes the
    // limit of 7; with it off, 3 fails.
    const float speed = useImpactSpeed ? std::max(own, glm::length(contact.relativeVelocity)) : own;
    if (speed < kLeastHurtingSpeed)
        return;
    GameplayTrace::event(scene(), GameplayEvents::kVehicleHit)
        .object(GameplayEvents::kVehicle, &object())
        .object("victim", struck->root())
        .enumeration(GameplayEvents::kKind, kind)
        .number("speed", speed);
    // The root receives the message because health sits there, while the position stays that of
    // the part struck.
    struck->root()->sendMessage(DamageMessage::kApplyDamage,
                                DamageMessage::make(speed * damageMultiplier, struck->transform().position(), kind,
                                                    whoes));
    if (AudioSource* audio = m_audio.get())
        TracedSound::playOneShot(*audio, soundHit, kHitVolume);
}

} // namespace torvel
