/*
 * Plays out spells through separate entry points that do not check on one another. SpellAttack and
 * Spelling fire animation triggers, SpellShooting releases a moving shot, and the three step
 * operations start timed routines. Shots and bursts pass through Launch, which traces and arms
 * them, while other effects go through HoldEffect and are not armed. Each copy gets its lifetime
 * when it is made, so no reference to it is kept here. Sounds need the audio source that started
 * looks up and are skipped without it.
 */
#include "game/combat/SpellMagicManager.h"

#include "game/combat/AttackBase.h"
#include "game/combat/ShotTrace.h"
#include "game/frame/GameplayEvents.h"
#include "game/frame/PooledCopy.h"
#include "game/frame/TracedSound.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClipField.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/trace/GameplayTrace.h"

namespace torvel {
namespace {

using SpellCaster = SpellMagicManager;

const auto registeredSpellMagicManager = ComponentType<SpellCaster>("SpellMagicManager")
                                             .field("rightHand", &SpellCaster::rightHand)
                                             .field("leftHand", &SpellCaster::leftHand)
                                             .field("spine", &SpellCaster::spine)
                                             .field("footStep", &SpellCaster::footStep)
                                             .field("shootPoint", &SpellCaster::shootPoint)
                                             .field("m_anim", &SpellCaster::m_anim)
                                             .field("m_chargeEffectPrefab", &SpellCaster::m_chargeEffectPrefab)
                                             .field("m_shootablePrefab", &SpellCaster::m_shootablePrefab)
                                             .field("m_effectStep1", &SpellCaster::m_effectStep1)
                                             .field("m_effectStep2", &SpellCaster::m_effectStep2)
                                             .field("m_effectStep3", &SpellCaster::m_effectStep3)
                                             .field("m_effectPoint", &SpellCaster::m_effectPoint)
                                             .field("m_effectShootPoints", &SpellCaster::m_effectShootPoints)
                                             .field("m_soundSpell", &SpellCaster::m_soundSpell)
                                             .field("m_soundStep1", &SpellCaster::m_soundStep1)
                                             .field("m_soundStep2", &SpellCaster::m_soundStep2)
                                             .field("m_soundStep3", &SpellCaster::m_soundStep3)
                                             .operation("SpellAttack", &SpellCaster::SpellAttack)
                                             .operation("SpellShooting", &SpellCaster::SpellShooting)
                                             .operation("Spelling", &SpellCaster::Spelling)
                                             .operation("SpellingStep1", &SpellCaster::SpellingStep1)
                                             .operation("SpellingStep2", &SpellCaster::SpellingStep2)
                                             .operation("SpellingStep3", &SpellCaster::SpellingStep3);

} // namespace

void SpellMagicManager::started()
{
    if (AudioSource* audio = object().getComponent<AudioSource>())
        m_audio = audio->ref<AudioSource>();
    if (const SceneObject* point = m_effectPoint.get())
        m_SpawnPosition = point->transform().localPosition();
    // A gap in these three fields does not stop the rest, since their users check again. Without
    // m_anim, for example, SpellAttack still writes its event, plays its sound and shows the glow.
    reportUnset({{static_cast<bool>(m_anim), "m_anim"},
                 {static_cast<bool>(m_shootablePrefab), "m_shootablePrefab"},
                 {static_cast<bool>(m_effectStep3), "m_effectStep3"}});
}

void SpellMagicManager::SpellAttack()
{
    if (Animator* anim = m_anim.get())
        anim->SetTrigger(kSpellAttackTrigger);
    GameplayTrace::event(scene(), GameplayEvents::kSpellCast).object(GameplayEvents::kWho, object().root());
    PlaySound(m_soundSpell);
    // Each hand gets a copy of its own. An unset hand does not cancel its glow: HoldEffect then
    // places that copy at m_SpawnPosition.
    HoldEffect(m_chargeEffectPrefab, rightHand, kIdentityRotation, kChargeSeconds);
    HoldEffect(m_chargeEffectPrefab, leftHand, kIdentityRotation, kChargeSeconds);
}

void SpellMagicManager::SpellShooting()
{
    SceneObject* prefab = m_shootablePrefab.get();
    const SceneObject* point = shootPoint.get();
    if (!prefab || !point)
        return;
    SceneObject& shot =
        PooledCopy::make(*prefab, point->transform().position(), kIdentityRotation, kShotSeconds);
    // The direction is this object's facing; the launch point gives the position alone. At 20
    // units a second for 5 seconds, an unhindered shot covers about 100 units in its lifetime.
    if (RigidBody* body = shot.getComponent<RigidBody>())
        body->setVelocity(transform().forward() * kShotSpeed);
    Launch(shot);
}

void SpellMagicManager::Spelling()
{
    if (Animator* anim = m_anim.get())
        anim->SetTrigger(kSpellAttack2Trigger);
}

// Each call creates a new routine and nothing here looks for one already under way, so two quick
// calls of the same step show its effects twice.
void SpellMagicManager::SpellingStep1() { startRoutine(Step1()); }
void SpellMagicManager::SpellingStep2() { startRoutine(Step2()); }
void SpellMagicManager::SpellingStep3() { startRoutine(Step3()); }

// The constructor takes w first, so these are w 1, x 0, y 45, z -45, as raw quaternion parts.
// Their length is the square root of 4051, about 63.65, which gives roughly (0.016, 0, 0.707,
// -0.707): a turn of about 178 degrees around an axis midway between +y and -z. Without normalize
// the value would not be a valid rotation.
Quat SpellMagicManager::step1Rotation() { return glm::normalize(Quat(1.0f, 0.0f, 45.0f, -45.0f)); }

TimedRoutine SpellMagicManager::Step1()
{
    TraceStep(1);
    HoldEffect(m_effectStep1, footStep, step1Rotation(), kStepEffectSeconds);
    PlaySound(m_soundStep1);
    // Nothing follows this wait; it just keeps the routine alive for one more second after the
    // effect and sound have started.
    co_await waitSeconds(kStepWaitSeconds);
}

TimedRoutine SpellMagicManager::Step2()
{
    TraceStep(2);
    HoldEffect(m_effectStep2, spine, kIdentityRotation, kStepEffectSeconds);
    PlaySound(m_soundStep2);
    co_await waitSeconds(kStepWaitSeconds);
}

// The burst row is read again for every point, so a point list or template
// changed while the routine waits is what the next burst uses.
TimedRoutine SpellMagicManager::Step3()
{
    TraceStep(3);
    // The step event is already written by now, so it marks the start of the step, 1.5 seconds
    // ahead of the first burst.
    co_await waitSeconds(kStep3DelaySeconds);
    // The loop goes by index and asks for the size each time because the list may change during a
    // wait, which could leave an iterator dangling. With four points the bursts come at about 1.5,
    // 1.65, 1.8 and 1.95 seconds.
    for (std::size_t i = 0; i < m_effectShootPoints.size(); ++i) {
        SceneObject* prefab = m_effectStep3.get();
        const SceneObject* point = m_effectShootPoints[i].get();
        if (prefab && point) {
            SceneObject& burst =
                PooledCopy::make(*prefab, point->transform().position(), kIdentityRotation, kBurstSeconds);
            Launch(burst);
            PlaySound(m_soundStep3);
        }
        // The gap falls between points, not after the last one. It sits outside the check above,
        // so an unset point shows no burst but still takes up its 0.15 seconds.
        if (i + 1 < m_effectShootPoints.size())
            co_await waitSeconds(kBurstGapSeconds);
    }
}

// A held effect first stands at the spawn position, as every copy does, and
// then goes to its holder; without a holder it stays there.
void SpellMagicManager::HoldEffect(const Ref<SceneObject>& effect, const Ref<SceneObject>& holder,
                                   const Quat& rotation, float lifeSeconds)
{
    // An empty template means no effect, and the caller carries on with its sound and waits.
    SceneObject* prefab = effect.get();
    if (!prefab)
        return;
    SceneObject* bone = holder.get();
    const Vec3 at = bone ? bone->transform().position() : m_SpawnPosition;
    PooledCopy::make(*prefab, at, rotation, lifeSeconds, bone);
}

// Shared by the magic shot, which already has its velocity here, and the bursts, which are given
// none. The trace does not depend on an AttackBase, so a copy without one is still logged.
void SpellMagicManager::Launch(SceneObject& copy)
{
    ShotTrace::launched(object(), copy);
    if (AttackBase* volume = copy.getComponent<AttackBase>())
        volume->Shoot();
}

void SpellMagicManager::PlaySound(const AudioClipRef& clip)
{
    if (AudioSource* audio = m_audio.get())
        TracedSound::playOneShot(*audio, clip);
}

// The event names the root object, as the cast and launch events do, so that all three can be
// matched to the same character.
void SpellMagicManager::TraceStep(int step)
{
    GameplayTrace::event(scene(), GameplayEvents::kSpellStep)
        .object(GameplayEvents::kWho, object().root())
        .integer("step", step);
}

} // namespace torvel
