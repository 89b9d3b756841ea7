/*
 * Carries a character from blow to death. ApplyDamage() accepts a message only while m_readyDamage
 * is set, scales it, lowers m_currentHealth and drives the feedback, but leaves death to tick(),
 * which calls Die() once health is at or below zero. TakeOrigin() stores the kind and attacker of
 * a townsperson's latest blow, and the death sequence reads them later to decide what is counted.
 * AutoHealing() runs beside all this and raises the same m_currentHealth.
 */
#include "game/combat/HealthManager.h"

#include "game/combat/BloodDecalManager.h"
#include "game/combat/DamageMessage.h"
#include "game/combat/DamageUI.h"
#include "game/frame/GameplayEvents.h"
#include "game/frame/MyBgmManager.h"
#include "game/frame/MyGameManager.h"
#include "game/frame/TracedSound.h"
#include "game/people/PersonIndividualManager.h"
#include "game/people/Spawner.h"
#include "game/progress/ChallengeRecordManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClipField.h"
#include "platform/audio/AudioSource.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/puppet/BloodSplashEmitter.h"
#include "platform/puppet/RagdollPuppet.h"
#include "platform/render/ParticleEffect.h"
#include "platform/routine/DelayedCall.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/ObjectPool.h"
#include "platform/scene/Scene.h"
#include "platform/trace/GameplayTrace.h"

#include <algorithm>
#include <limits>

namespace torvel {
namespace {

const auto registeredHealthManager = ComponentType<HealthManager>("HealthManager")
                            .field("isPlayer", &HealthManager::isPlayer)
                            .field("health", &HealthManager::health)
                            .field("m_currentHealth", &HealthManager::m_currentHealth)
                            .field("m_autoHealingValue", &HealthManager::m_autoHealingValue)
                            .field("m_blood", &HealthManager::m_blood)
                            .field("m_anim", &HealthManager::m_anim)
                            .field("voiceDamage", &HealthManager::voiceDamage)
                            .field("voiceDie", &HealthManager::voiceDie)
                            .field("effectHit", &HealthManager::effectHit)
                            .field("effectHitHigh", &HealthManager::effectHitHigh)
                            .field("mainObj", &HealthManager::mainObj)
                            .field("ragdollObj", &HealthManager::ragdollObj)
                            .field("m_spawnerObjectName", &HealthManager::m_spawnerObjectName)
                            .field("m_spawner", &HealthManager::m_spawner)
                            .field("m_readyDamage", &HealthManager::m_readyDamage)
                            .operation(DamageMessage::kApplyDamage, &HealthManager::ApplyDamage)
                            .operation("Die", &HealthManager::Die)
                            .operation("Healing", &HealthManager::Healing)
                            .operation("ReadyDamage", &HealthManager::ReadyDamage)
                            .operation("IsAlive", &HealthManager::IsAlive)
                            .operation("IsDying", &HealthManager::IsDying)
                            .operation("GetMaxHealth", &HealthManager::GetMaxHealth)
                            .operation("GetCurrentHealth", &HealthManager::GetCurrentHealth);

template <class T>
void fillFromChildren(Ref<T>& slot, SceneObject& root)
{
    if (slot)
        return;
    if (T* found = root.getComponentInChildren<T>(true))
        slot = found->template ref<T>();
}

// Searches the scene and not the character, so characters whose slots were left empty share one
// effect object, which each hit moves to its own place.
void fillEffectByName(Ref<ParticleEffect>& slot, Scene& scene, const char* name)
{
    if (slot)
        return;
    SceneObject* holder = scene.find(name, true);
    if (ParticleEffect* effect = holder ? holder->getComponent<ParticleEffect>() : nullptr)
        slot = effect->ref<ParticleEffect>();
}

// The number a blow shows. An amount may be any finite float ("1e30"), and a
// float beyond the int range has no defined conversion, so the number stops at
// the largest int.
int shownNumber(float taken)
{
    constexpr float kBeyondInt = 2147483648.0f;  // 2^31, the first float past the int range
    // Written as a negation so that NaN, which fails every ordered comparison, also ends here
    // instead of reaching the cast.
    if (!(taken < kBeyondInt))
        return std::numeric_limits<int>::max();
    if (taken <= -kBeyondInt)
        return std::numeric_limits<int>::min();
    return static_cast<int>(taken);
}

} // namespace

void HealthManager::started()
{
    // Comes before the report, which tests the slots filled here.
    FindReferences();
    ReportMissingFeedback();
    if (SceneObject* ragdoll = ragdollObj.get())
        ragdoll->setActive(false);
    // Set before the routine starts, because AutoHealing() looks at the health before its first
    // wait.
    m_currentHealth = health;
    startRoutine(AutoHealing());
    // Opened last: a blow that arrives before this point is dropped.
    m_readyDamage = true;
}

// Death waits for the tick after the blow, so every message of a frame has
// landed first and a health left at 0 by the designer dies on the first tick.
void HealthManager::tick()
{
    if (m_currentHealth <= 0.0f)
        Die();
}

// A blow of 20 costs a townsperson 20 * 10 = 200 health. The player loses 20 * 0.7 * 10 = 140, or
// 20 * 0.7 * 0.3 * 10 = 42 while guarding. A blow that meets a closed gate is dropped whole, with
// no feedback, trace or change of attacker.
void HealthManager::ApplyDamage(const Args& param)
{
    if (!m_readyDamage)
        return;
    const std::optional<DamageMessage::Blow> blow = DamageMessage::readBlow(param);
    if (!blow)
        return;
    float amount = blow->amount;
    if (isPlayer)
        amount *= kPlayerFactor;
    else if (!TakeOrigin(param))
        return;
    // Closed only once the message has been read, so a malformed one does not shut out the next
    // good blow.
    CloseDamageGate();
    // A guard also suppresses the hit state, effect and voice; blood and number still follow
    // below.
    if (IsGuarding())
        amount *= kGuardFactor;
    else
        PlayHitReaction(amount, blow->position);
    // PlayHitReaction() compares the amount without m_adjust; health, trace, blood and the shown
    // number use it with m_adjust.
    m_currentHealth -= amount * m_adjust;
    // Traced after the subtraction, so the event carries the health left by this blow.
    TraceDamage(amount * m_adjust, param);
    ShowBlowResult(amount, blow->position);
}

// A knock-out pays money and raises two counts: one batch of the store, so a
// crash between the writes never leaves them disagreeing.
void HealthManager::Die()
{
    // tick() calls this on every tick while health is at or below zero, so this check is what
    // keeps the counts from rising again.
    if (m_die)
        return;
    PlayerPrefs::Batch batch;
    // RunDeath() returns early on some paths; as a separate method it still comes back here for
    // the commit.
    RunDeath();
    batch.commit();
}

void HealthManager::RunDeath()
{
    // Set before anything else, so a Die() reached from within the sequence returns at once.
    m_die = true;
    TraceKnockOut();
    if (PersonIndividualManager* person = m_piMgr.get())
        person->Die();
    // A puppet takes precedence: mainObj and ragdollObj serve only characters without one.
    if (RagdollPuppet* puppet = m_myRagdollPuppet.get())
        puppet->Kill();
    else
        SwapForRagdoll();
    if (Spawner* spawner = m_spawner.get())
        spawner->DecreaseSpawnCount(object().root()->ref());
    PlayVoice(voiceDie);
    // A blow of 20 on 50 health leaves 50 - 200 = -150; from here on readers see 0.
    m_currentHealth = 0.0f;
    if (isPlayer) {
        EndGame();
        return;
    }
    // This is also the initial kind, so a townsperson who dies without ever taking a blow is not
    // counted either.
    if (m_currenKindOfDamege == HowAttackKind::NonPlayer)
        return;
    CountKnockOut();
    CountKnockOutByKind();
}

// Works on a dead character too: the health rises, the death stays.
void HealthManager::Healing(float val) { m_currentHealth = std::min(m_currentHealth + val, health); }

void HealthManager::SetSpawner(Ref<Spawner> spawner) { m_spawner = std::move(spawner); }

void HealthManager::ReadyDamage() { m_readyDamage = true; }

// Never ends by itself. Death sets the health to 0, so the loop idles from then on, but it would
// heal again if a call to Healing() lifted the health above zero.
TimedRoutine HealthManager::AutoHealing()
{
    for (;;) {
        if (IsAlive())
            Healing(m_autoHealingValue);
        co_await waitRealtime(1.0f);
    }
}

void HealthManager::FindReferences()
{
    SceneObject& root = object();
    fillFromChildren(m_anim, root);
    fillEffectByName(effectHit, scene(), kHitEffectName);
    fillEffectByName(effectHitHigh, scene(), kHitEffectHighName);
    fillFromChildren(m_damageUI, root);
    fillFromChildren(m_blood, root);
    if (PersonIndividualManager* person = root.getComponent<PersonIndividualManager>())
        m_piMgr = person->ref<PersonIndividualManager>();
    fillFromChildren(m_myRagdollPuppet, root);
    // An empty name keeps the m_spawner set by the designer or by SetSpawner(). A name that leads
    // to a spawner replaces it, and one that leads to none leaves it alone.
    if (m_spawnerObjectName.empty())
        return;
    SceneObject* holder = scene().find(m_spawnerObjectName, true);
    if (Spawner* spawner = holder ? holder->getComponent<Spawner>() : nullptr)
        m_spawner = spawner->ref<Spawner>();
}

// A character without these takes its blows unseen and unheard; training
// dummies have no animation, so that one is not asked for.
void HealthManager::ReportMissingFeedback() const
{
    if (!effectHit)
        reportUnresolved(std::string("ParticleEffect on the object \"") + kHitEffectName + "\"");
    if (!effectHitHigh)
        reportUnresolved(std::string("ParticleEffect on the object \"") + kHitEffectHighName + "\"");
    if (!m_damageUI)
        reportUnresolved("DamageUI on its object or a child");
    if (!m_blood)
        reportUnresolved("BloodSplashEmitter on its object or a child");
    if (m_piMgr && !(voiceDamage && voiceDie))
        reportUnresolved("voiceDamage and voiceDie of a townsperson");
    // Asks for the source on the root because PlayVoice() plays there, not on this object or a
    // child.
    if ((voiceDamage || voiceDie) && !object().root()->getComponent<AudioSource>())
        reportUnresolved("AudioSource on its root, for voiceDamage and voiceDie");
}

// The player's blows are not told apart, so elements 2 and 3 matter only here.
bool HealthManager::TakeOrigin(const Args& param)
{
    const std::optional<DamageMessage::Origin> origin = DamageMessage::readOrigin(param);
    if (!origin)
        return false;
    // Kept for the death sequence, which runs on a later tick. Each accepted blow overwrites both
    // values, so the knock-out belongs to the last blow, not the strongest.
    m_currenKindOfDamege = origin->kind;
    m_lastAttacker = origin->attacker;
    // A blow without an attacker leaves the person's present target in place, although it clears
    // m_lastAttacker.
    if (PersonIndividualManager* person = m_piMgr.get(); person && origin->attacker)
        person->SetFightingTarget(origin->attacker);
    return true;
}

// Reads the tag of the current state on layer 0. A character without an animator never guards and
// takes the full amount.
bool HealthManager::IsGuarding() const
{
    const Animator* anim = m_anim.get();
    return anim && anim->GetCurrentStateTag(0) == kGuardTag;
}

void HealthManager::PlayHitReaction(float amount, const Vec3& position)
{
    // An animator that lacks this state simply carries on with what it is playing.
    if (Animator* anim = m_anim.get(); anim && anim->HasState(kDamageState, 0))
        anim->Play(kDamageState, 0);
    PlayHitEffect(amount, position);
    PlayVoice(voiceDamage);
}

void HealthManager::PlayHitEffect(float amount, const Vec3& position)
{
    ParticleEffect* effect = nullptr;
    // The higher limit is tested first, since an amount of 12 passes both. Without a guard, a
    // townsperson hit for 12 gets the high effect, but the player gets the low one, because 12 *
    // 0.7 = 8.4; an amount of 0.1 shows none.
    if (amount >= kHighHitAmount)
        effect = effectHitHigh.get();
    else if (amount >= kLowHitAmount)
        effect = effectHit.get();
    if (!effect)
        return;
    effect->transform().setPosition(position);
    effect->play();
}

// Every unguarded hit speaks: a silent share of hits would make the blows
// feel unequal for no reason the player can see.
void HealthManager::PlayVoice(const AudioClipRef& clip)
{
    if (!clip)
        return;
    if (AudioSource* source = object().root()->getComponent<AudioSource>())
        TracedSound::playOneShot(*source, clip);
}

// Runs for guarded and fatal blows too, as ApplyDamage() calls it whatever health is left.
void HealthManager::ShowBlowResult(float amount, const Vec3& position)
{
    if (BloodSplashEmitter* blood = m_blood.get())
        blood->SplashBlood(amount * m_adjust * kBloodFactor, position);
    if (DamageUI* number = m_damageUI.get())
        number->ShowDamage(shownNumber(amount * m_adjust));
}

// The gate reopens by a delayed call, not by tick, so a character hidden in the
// meantime (the player in a car) still recovers.
void HealthManager::CloseDamageGate()
{
    // With an interval of 1 second, blows at 0.0, 0.4 and 1.2 seconds land, miss and land; the
    // dropped one does not extend the wait.
    m_readyDamage = false;
    DelayedCall::after(scene(), m_damageInterval, [self = ref<HealthManager>()] {
        if (HealthManager* health = self.get())
            health->ReadyDamage();
    });
}

void HealthManager::SwapForRagdoll()
{
    SceneObject* ragdoll = ragdollObj.get();
    SceneObject* body = mainObj.get();
    // If either object is unset the body stays as it is and isRagdoll() stays false.
    if (m_isRagdoll || !ragdoll || !body)
        return;
    // The copy takes the body's position but not its rotation. It is spawned from ragdollObj,
    // which started() hid, hence the setActive(true) below.
    SceneObject& copy = ObjectPool::of(scene()).spawn(*ragdoll, body->transform().position(), kIdentityRotation);
    copy.setName(body->name());
    copy.setActive(true);
    body->setActive(false);
    m_isRagdoll = true;
}

void HealthManager::EndGame()
{
    if (Animator* anim = m_anim.get()) {
        anim->SetFloat(kForwardParameter, 0.0f);
        anim->SetBool(kIsDieParameter, true);
        anim->SetTrigger(kDieTrigger);
    }
    // Music and game-over screen are looked up separately, so a missing music manager does not
    // hold back the end of the game.
    if (MyBgmManager* music = MyBgmManager::instance())
        music->PlayBgm(music->gameOver);
    if (MyGameManager* game = MyGameManager::instance())
        game->ShowGameOver();
}

// A townsperson without a person component has no kind to be counted as.
void HealthManager::CountKnockOut()
{
    const PersonIndividualManager* person = m_piMgr.get();
    ChallengeRecordManager* records = ChallengeRecordManager::instance();
    if (!person || !records)
        return;
    switch (person->identify) {
    case Identify::Zombie: records->KnockOutZombie(); break;
    case Identify::Goblin: records->KnockOutGoblin(); break;
    case Identify::Mutant: records->KnockOutMutant(); break;
    case Identify::Ginji: records->KnockOutGinzi(); break;
    case Identify::Genzo: records->KnockOutGenzo(); break;
    // Every kind not named above counts as a student, so a new kind needs its own case to be told
    // apart.
    default: records->KnockOutStudent(); break;
    }
}

// The player's blows carry a kind and an attacker too; the trace shows them
// although the player's health does not look at them.
void HealthManager::TraceDamage(float taken, const Args& param)
{
    TraceEvent event = GameplayTrace::event(scene(), GameplayEvents::kDamage);
    if (!event)
        return;
    // Read again from the message, because TakeOrigin() is not run for the player and the stored
    // kind and attacker would not describe this blow.
    const std::optional<DamageMessage::Origin> origin = DamageMessage::readOrigin(param);
    const SceneObject* attacker = origin && origin->attacker ? origin->attacker->root() : nullptr;
    event.object("victim", object().root()).object("attacker", attacker);
    if (origin)
        event.enumeration(GameplayEvents::kKind, origin->kind);
    else
        event.null(GameplayEvents::kKind);
    event.number("amount", taken).number("health", m_currentHealth);
}

void HealthManager::TraceKnockOut()
{
    // For the player both stored values keep their initial state, so that knock-out is traced with
    // no attacker and the kind NonPlayer.
    const SceneObject* attacker = m_lastAttacker ? m_lastAttacker->root() : nullptr;
    const PersonIndividualManager* person = m_piMgr.get();
    GameplayTrace::event(scene(), GameplayEvents::kKnockOut)
        .object(GameplayEvents::kWho, object().root())
        .object("by", attacker)
        .enumeration(GameplayEvents::kKind, m_currenKindOfDamege)
        .integer("money", person ? person->GetWorth() : 0);
}

// Vehicles are counted apart; only blows by hand, foot or prop bloody the player.
void HealthManager::CountKnockOutByKind()
{
    ChallengeRecordManager* records = ChallengeRecordManager::instance();
    if (m_currenKindOfDamege == HowAttackKind::Train || m_currenKindOfDamege == HowAttackKind::Car) {
        // The vehicle branch returns with or without a record manager, so a vehicle knock-out
        // never reaches the blood count below.
        if (!records)
            return;
        if (m_currenKindOfDamege == HowAttackKind::Train)
            records->KnockOutByTrain();
        else
            records->KnockOutByCar();
        return;
    }
    // NonPlayer does not get this far, since RunDeath() returns on it before counting.
    if (BloodDecalManager* decals = MyCommon::GetPlayerBloodDecalManager())
        decals->IncreaseConsecutiveKoCount();
}

} // namespace torvel
