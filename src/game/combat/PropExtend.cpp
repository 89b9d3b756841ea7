/*
 * Turns a contact into damage for the struck root, an injury for the struck limb and up to two
 * sounds, then bars further hits until a delayed call. The holder found in tick is what
 * contactBegan tests through IsHolderAttacking, so a contact before the first tick does nothing.
 * The ready flag starts false, is raised in started and is lowered only by a hit that passed every
 * check.
 */
#include "game/combat/PropExtend.h"

#include "game/combat/DamageMessage.h"
#include "game/combat/HitSoundManager.h"
#include "game/combat/PropHitSound.h"
#include "game/dismember/GenericDismembering.h"
#include "game/frame/TracedSound.h"
#include "game/people/PersonIndividualManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClipField.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/TrailEffect.h"
#include "platform/routine/DelayedCall.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/Scene.h"

namespace torvel {
namespace {

// The lambda runs during static initialisation; the bool exists only to give it something to
// initialise. The numbers must stay equal to the PropKind enumerators in the header.
const bool registeredPropExtend = [] {
    registerEnum<PropKind>("PropKind", {{"Blunt1H", 0},
                                        {"Blunt2H", 1},
                                        {"Sword1H", 2},
                                        {"Sword2H", 3},
                                        {"Axe1H", 4},
                                        {"Axe2H", 5}});
    ComponentType<PropExtend>("PropExtend")
        .field("propName", &PropExtend::propName)
        .field("propNameEnglish", &PropExtend::propNameEnglish)
        .field("propIdentify", &PropExtend::propIdentify)
        .layerMaskField("targetLayers", &PropExtend::targetLayers)
        .field("targetTag", &PropExtend::targetTag)
        .field("propKind", &PropExtend::propKind)
        .field("damageMultiplier", &PropExtend::damageMultiplier)
        .field("soundLowHit", &PropExtend::soundLowHit)
        .field("velocityHit", &PropExtend::velocityHit)
        .field("soundHit", &PropExtend::soundHit)
        .field("trailRenderer", &PropExtend::trailRenderer)
        .operation("GetPropName", &PropExtend::GetPropName)
        .operation("CoolDownForReadyAttack", &PropExtend::CoolDownForReadyAttack);
    return true;
}();

// A substring test, so a longer tag that contains the word counts as well.
bool containsPlayerTag(const SceneObject& o)
{
    return o.tag().find(MyCommon::playerRelationTag) != std::string::npos;
}

} // namespace

void PropExtend::started()
{
    AudioSource* audio = object().getComponent<AudioSource>();
    m_audio = audio ? audio->ref<AudioSource>() : Ref<AudioSource>();
    // The source is optional: PlayHitSound falls back to playing at the prop's position. Its
    // absence is reported only when a clip has been assigned.
    if (!audio && (soundHit || soundLowHit))
        reportUnresolved("AudioSource on its object, for soundHit and soundLowHit");
    HitSoundManager* hitSounds = required(HitSoundManager::find(scene()), "HitSoundManager on the object of that name");
    m_hitSoundMgr = hitSounds ? hitSounds->ref<HitSoundManager>() : Ref<HitSoundManager>();
    // Only a townsperson's root needs this component. Without it the reference stays empty, and
    // IsHolderAttacking can succeed only through the player test.
    PersonIndividualManager* person = object().root()->getComponent<PersonIndividualManager>();
    m_piMgr = person ? person->ref<PersonIndividualManager>() : Ref<PersonIndividualManager>();
    m_readyApplyDamage = true;
}

// A fist rides a hand that hangs inside its own body's capsule: touching it
// would shove the body off across the ground at every step. Done whenever the
// prop is shown, since colliders hidden and shown again are new to physics.
void PropExtend::enabled()
{
    PhysicsWorld& world = PhysicsWorld::of(scene());
    // Only the prop's own colliders are paired with the rest of the character; two colliders on
    // the prop itself are left alone.
    const std::vector<Collider*> own = object().getComponents<Collider>();
    for (Collider* other : object().root()->getComponentsInChildren<Collider>(true))
        if (&other->object() != &object())
            for (Collider* mine : own)
                world.ignoreCollision(*mine, *other);
}

// Refreshed every tick: a prop changes hands when it is picked up or dropped.
void PropExtend::tick()
{
    SceneObject* root = object().root();
    // A prop whose root lacks the tag, such as one lying in the town, has no holder and so cannot
    // hurt.
    m_currentWhoHaving = containsPlayerTag(*root) ? root->ref() : Ref<SceneObject>();
}

std::string PropExtend::GetPropName() const
{
    return MyCommon::IsJapanese() ? propName : propNameEnglish;
}

bool PropExtend::IsHolderAttacking()
{
    // Must come first, because IsPlayerAttacking uses the holder without testing it.
    if (!m_currentWhoHaving)
        return false;
    if (IsPlayerAttacking())
        return true;
    const PersonIndividualManager* person = m_piMgr.get();
    return person && person->IsAlive() && person->IsAttacking();
}

bool PropExtend::IsPlayerAttacking()
{
    if (m_currentWhoHaving->name() != MyCommon::playerRootName)
        return false;
    // Looked up on first need and again whenever the reference is empty, so an animator that was
    // not there yet is found by a later contact.
    if (!m_playerAnimator) {
        SceneObject* player = MyCommon::GetPlayerObject();
        Animator* anim = player ? player->getComponentInChildren<Animator>(true) : nullptr;
        m_playerAnimator = anim ? anim->ref<Animator>() : Ref<Animator>();
    }
    const Animator* anim = m_playerAnimator.get();
    return anim && anim->IsTag(0, kAttackTag);
}

void PropExtend::contactBegan(const Contact& contact)
{
    // The damage comes from this body's velocity, so a contact without one is dropped.
    const RigidBody* body = contact.rigidbody.get();
    SceneObject* struck = contact.object.get();
    if (!body || !struck)
        return;
    const float speed = glm::length(body->velocity());
    if (!m_readyApplyDamage || struck->compareTag(kPropsTag) || !IsHolderAttacking())
        return;
    // With a speed of 4 and a multiplier of 1.5 the amount is 6; HurtLimb then deals 6 * 1.5 = 9
    // with a push of 6.
    const float amount = speed * damageMultiplier;
    SceneObject* struckRoot = struck->root();
    // The same object, not the same name: spawned townspeople share names.
    if (amount <= 0.0f || struckRoot == object().root())
        return;
    // Sent to the root, so a blow on any part reaches the whole character; the struck part
    // supplies only the position.
    struckRoot->sendMessage(DamageMessage::kApplyDamage,
                            DamageMessage::make(amount, struck->transform().position(), propIdentify,
                                                m_currentWhoHaving));
    HurtLimb(*struck, contact, amount);
    if (HitSoundManager* hitSounds = m_hitSoundMgr.get())
        hitSounds->PlaySound(struck->tag());
    PlayHitSound(*struck, amount);
    // Contacts rejected above never get here, so they leave the prop ready for the next one.
    StartCoolDown();
}

void PropExtend::PlayHitSound(const SceneObject& struck, float amount)
{
    // Holds references to this prop's own fields, and the clip returned by Pick points into them
    // too, so neither may be kept beyond this call.
    const PropHitSound sounds{soundLowHit, soundHit, velocityHit, targetLayers, targetTag};
    const AudioClipRef* clip = sounds.Pick(struck, amount);
    // A null pointer means the touch was too light; an empty clip means none was assigned. Both
    // stay silent.
    if (!clip || !*clip)
        return;
    if (AudioSource* audio = m_audio.get())
        TracedSound::playOneShot(*audio, *clip, kOwnSourceVolume);
    else
        AudioSource::PlayClipAtPoint(scene(), *clip, transform().position(), kAtPointVolume);
}

// A delayed call rather than a routine, so a prop hidden mid-rest (put in the
// stash) is ready again when it comes back.
void PropExtend::StartCoolDown()
{
    m_readyApplyDamage = false;
    // The callback holds a Ref instead of a bare pointer, so a prop that is gone when the interval
    // ends is skipped.
    DelayedCall::after(scene(), m_intervalForReady, [self = ref<PropExtend>()] {
        if (PropExtend* prop = self.get())
            prop->CoolDownForReadyAttack();
    });
}

// The limb takes the amount times the multiplier again (the speed times its
// square), pushed along the prop's forward direction.
void PropExtend::HurtLimb(SceneObject& struck, const Contact& contact, float amount)
{
    // A contact may carry no points; the prop's own position then stands in when the limb is
    // searched for.
    const Vec3 point = contact.points.empty() ? transform().position() : contact.points.front().point;
    if (GenericDismembering* limb = GenericDismembering::LimbAt(struck, point))
        limb->Damage(amount * damageMultiplier, transform().forward() * amount, true);
}

} // namespace torvel
