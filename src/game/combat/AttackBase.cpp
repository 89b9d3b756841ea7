/*
 * Turns a body's entry into a trigger volume into a push, a sound and, for persons, a damage
 * message to the struck root. Shoot arms the volume through attackEnable, and zoneEntered filters
 * each entry by that flag, the pause flag and the struck object's tag. HitAfter holds the pause
 * flag for a moment after a hit, so one swing does not land repeatedly. Sounds share the audio
 * source looked up in created.
 */
#include "game/combat/AttackBase.h"

#include "game/combat/DamageMessage.h"
#include "game/combat/WeaponManager.h"
#include "game/frame/GameplayEvents.h"
#include "platform/audio/AudioClipField.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/trace/GameplayTrace.h"

namespace torvel {
namespace {

const bool registeredAttackBase = [] {
    // The names and numbers repeat the enums in the header, so a change there must be made here as
    // well.
    registerEnum<AttackBase::WeaponName>("WeaponName",
                                         {{"OH_Axe", 0}, {"OH_Baseballbat", 1}, {"Human_Sec", 2}, {"Other", 3}});
    registerEnum<AttackBase::WeaponKind>("WeaponKind", {{"OneHand", 0}, {"TwoHand", 1}, {"Gun", 2}, {"ThrowingOne", 3}});
    ComponentType<AttackBase>("AttackBase")
        .field("weaponName", &AttackBase::weaponName)
        .field("weaponKind", &AttackBase::weaponKind)
        .field("weaponPower", &AttackBase::weaponPower)
        .field("attackEnable", &AttackBase::attackEnable)
        .field("hitSE", &AttackBase::hitSE)
        .field("hitPersonSE", &AttackBase::hitPersonSE)
        .field("swingSE", &AttackBase::swingSE)
        .field("attackKind", &AttackBase::attackKind)
        .field("blowAmount", &AttackBase::blowAmount)
        .field("m_weaponMgr", &AttackBase::m_weaponMgr)
        .operation("Shoot", &AttackBase::Shoot)
        .operation("PlaySwingSound", &AttackBase::PlaySwingSound)
        .operation("PlayHitSound", &AttackBase::PlayHitSound)
        .operation("PlayHitPersonSound", &AttackBase::PlayHitPersonSound)
        .operation("ShowObject", &AttackBase::ShowObject)
        .operation("HideObject", &AttackBase::HideObject)
        .operation("Equip", &AttackBase::Equip);
    return true;
}();

bool attackBaseTagContains(const SceneObject& object, const char* text) { return object.tag().find(text) != std::string::npos; }

} // namespace

void AttackBase::created()
{
    // The audio source is optional: without one the reference stays empty and PlayOn stays silent.
    if (AudioSource* audio = object().getComponent<AudioSource>())
        m_audioSource = audio->ref<AudioSource>();
}

// Hiding ends the pause routine before it clears the flag; a pooled shot
// shown again must not come back deaf.
void AttackBase::disabled() { m_isHit = false; }

void AttackBase::zoneEntered(Collider& other)
{
    // An entry while unarmed or during the pause is ignored and not remembered for later.
    if (!attackEnable || m_isHit)
        return;
    SceneObject& struck = other.object();
    RigidBody* body = struck.getComponent<RigidBody>();
    if (!body)
        return;
    // Tags are matched by substring and breakable is tested first, so a tag containing both words
    // is pushed but never hurt. "PlayerCar" contains "Player" and goes on to the person branch
    // below.
    if (attackBaseTagContains(struck, kBreakableTag)) {
        startRoutine(HitAfter());
        Push(*body);
        PlayHitSound();
        return;
    }
    if (!attackBaseTagContains(struck, kPersonTag))
        return;
    startRoutine(HitAfter());
    Push(*body);
    PlayHitSound();
    Hurt(struck);
}

void AttackBase::Shoot()
{
    PlaySwingSound();
    // Nothing in this class disarms the volume again, so it can hit repeatedly, once per pause.
    attackEnable = true;
}

void AttackBase::PlaySwingSound() { PlayOn(swingSE); }
void AttackBase::PlayHitSound() { PlayOn(hitSE); }
void AttackBase::PlayHitPersonSound() { PlayOn(hitPersonSE); }

void AttackBase::ShowObject()
{
    object().setActive(true);
    for (SceneObject* child : transform().children())
        child->setActive(true);
}

void AttackBase::HideObject()
{
    // Only the direct children are switched off here; the object's own active flag is left as it
    // is.
    for (SceneObject* child : transform().children())
        child->setActive(false);
}

void AttackBase::Equip()
{
    if (WeaponManager* holder = m_weaponMgr.get())
        holder->EquipWeapon(*this);
}

TimedRoutine AttackBase::HitAfter()
{
    m_isHit = true;
    co_await waitSeconds(kHitPauseSeconds);
    m_isHit = false;
}

void AttackBase::Push(RigidBody& body)
{
    // The push follows this volume's forward axis, not the direction to the struck body. A
    // weaponPower of 10 gives 10 * 0.2 = 2 times the forward vector.
    body.addForce(transform().forward() * (static_cast<float>(weaponPower) * kPushFactor), ForceMode::VelocityChange);
}

void AttackBase::Hurt(SceneObject& struck)
{
    SceneObject* root = struck.root();
    const Vec3 at = struck.transform().position();
    // The trace is written before the message goes out, so it records the hit even if the receiver
    // ignores the damage.
    GameplayTrace::event(scene(), GameplayEvents::kShotHit).text("shot", object().name()).object("target", root);
    // The plain message has two values and always carries 50, whatever blowAmount says;
    // DamageMessage::readOrigin finds no origin in it. Other kinds send blowAmount with the kind
    // and the player as attacker.
    if (attackKind == HowAttackKind::NonPlayer) {
        root->sendMessage(DamageMessage::kApplyDamage, {Value(kDamageAmount), Value(at)});
        return;
    }
    root->sendMessage(DamageMessage::kApplyDamage,
                      DamageMessage::make(blowAmount, at, attackKind, MyCommon::playerTranform));
}

void AttackBase::PlayOn(const AudioClipRef& clip)
{
    AudioSource* audio = m_audioSource.get();
    if (!audio || !clip)
        return;
    // Each sound replaces the clip on the one shared source.
    audio->setClip(clip);
    audio->Play();
}

} // namespace torvel
