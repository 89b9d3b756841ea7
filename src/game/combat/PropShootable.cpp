/*
 * Makes a shot or thrown object hurt what it hits. started records the thrower and raises the
 * ready flag; contactBegan then skips the thrower, sends the damage, hurts the limb, plays the
 * material sound and the shot's own sound, and lowers the flag until a delayed call raises it.
 * Unlike PropExtend, it does not ask whether anyone is attacking: a contact with a body is enough.
 */
#include "game/combat/PropShootable.h"

#include "game/combat/DamageMessage.h"
#include "game/combat/HitSoundManager.h"
#include "game/combat/PropHitSound.h"
#include "game/dismember/GenericDismembering.h"
#include "game/frame/MyDebug.h"
#include "platform/audio/AudioClipField.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Contact.h"
#include "platform/physics/RigidBody.h"
#include "platform/routine/DelayedCall.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/Scene.h"

#include <sstream>

namespace torvel {
namespace {

const auto registeredPropShootable = ComponentType<PropShootable>("PropShootable")
                            .layerMaskField("targetLayers", &PropShootable::targetLayers)
                            .field("targetTag", &PropShootable::targetTag)
                            .field("damageMultiplier", &PropShootable::damageMultiplier)
                            .field("soundLowHit", &PropShootable::soundLowHit)
                            .field("velocityHit", &PropShootable::velocityHit)
                            .field("soundHit", &PropShootable::soundHit)
                            .operation("CoolDownForReadyAttack", &PropShootable::CoolDownForReadyAttack);

// Names the root and the object on both sides, so the log shows which part was hit and by what.
std::string hitLine(SceneObject& struck, float amount, SceneObject& own)
{
    std::ostringstream line;
    line << "[Shooter] [" << struck.root()->name() << " の " << struck.name() << " が攻撃された! Damage=> "
         << amount << "] by [" << own.root()->name() << " の " << own.name() << "]";
    return line.str();
}

} // namespace

void PropShootable::started()
{
    HitSoundManager* hitSounds = HitSoundManager::find(scene());
    // Without a manager the reference stays empty, and contactBegan just leaves out the material
    // sound.
    m_hitSoundMgr = hitSounds ? hitSounds->ref<HitSoundManager>() : Ref<HitSoundManager>();
    // Taken once at the start, so the shot keeps the same thrower for its whole life.
    m_orignalWhoHaving = MyCommon::playerTranform;
    m_readyApplyDamage = true;
}

void PropShootable::contactBegan(const Contact& contact)
{
    const RigidBody* body = contact.rigidbody.get();
    SceneObject* struck = contact.object.get();
    // The body is needed for its velocity; contacts during the rest are dropped before anything is
    // logged or sent.
    if (!body || !struck || !m_readyApplyDamage)
        return;
    SceneObject* struckRoot = struck->root();
    // The thrower itself, not its name: a townsperson may share it.
    if (struckRoot == m_orignalWhoHaving.get())
        return;
    // With a speed of 10 and a multiplier of 0.5 the root receives 5, while the limb takes 5 * 0.5
    // = 2.5 with a push of 5.
    const float amount = glm::length(body->velocity()) * damageMultiplier;
    MyDebug::Log(hitLine(*struck, amount, object()));
    // Only amount and position are passed here, without the kind and holder that PropExtend adds.
    struckRoot->sendMessage(DamageMessage::kApplyDamage, DamageMessage::make(amount, struck->transform().position()));
    HurtLimb(*struck, contact, amount);
    if (HitSoundManager* hitSounds = m_hitSoundMgr.get())
        hitSounds->PlaySound(struck->tag());
    // Refers to this component's fields instead of copying them, so it is built anew for each hit
    // and not stored.
    const PropHitSound sounds{soundLowHit, soundHit, velocityHit, targetLayers, targetTag};
    // Silent when the touch is too light or the chosen clip is unassigned. It plays at the shot's
    // position, so no audio source is needed on the object.
    if (const AudioClipRef* clip = sounds.Pick(*struck, amount); clip && *clip)
        AudioSource::PlayClipAtPoint(scene(), *clip, transform().position(), 1.0f);
    m_readyApplyDamage = false;
    // The Ref lets the callback skip a shot that no longer exists once the interval is over.
    DelayedCall::after(scene(), m_intervalForReady, [self = ref<PropShootable>()] {
        if (PropShootable* shot = self.get())
            shot->CoolDownForReadyAttack();
    });
}

// The limb takes the amount times the multiplier again (the speed times its
// square), pushed along the prop's forward direction.
void PropShootable::HurtLimb(SceneObject& struck, const Contact& contact, float amount)
{
    // The first contact point decides which limb is looked up; with no points, the shot's own
    // position is used.
    const Vec3 point = contact.points.empty() ? transform().position() : contact.points.front().point;
    if (GenericDismembering* limb = GenericDismembering::LimbAt(struck, point))
        limb->Damage(amount * damageMultiplier, transform().forward() * amount, true);
}

} // namespace torvel
