/*
 * Runs a townsperson by flags and a per-frame tick. Commands such as Escape, Chase and Stop set
 * flags and animator parameters; tick then reads health, knocks the person out at 0 or less, and
 * otherwise steers the nav agent towards the escape point or the player. Started looks up the
 * agent, animator, audio source and health source once, and code that uses them tests for their
 * absence, so a person may lack any of them.
 */
#include "game/people/PersonController.h"

#include "game/dismember/DismemberManager.h"

#include "game/frame/MyCommon.h"
#include "game/frame/TracedSound.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClipField.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/nav/NavAgent.h"
#include "platform/routine/DelayedCall.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/ObjectCloner.h"
#include "platform/scene/Scene.h"

#include <cmath>

namespace torvel {
namespace {

// Animator parameters the person's controller offers.
constexpr const char* kRunning = "Running";
constexpr const char* kAttackMode = "AttackMode";
constexpr const char* kKnockOutFlag = "KnockOut";
constexpr const char* kTriggerRun = "TriggerRun";
constexpr const char* kTriggerAttackMode = "TriggerAttackMode";
constexpr const char* kTriggerAttack = "TriggerAttack";
constexpr const char* kTriggerDamage = "TriggerDamage";
constexpr const char* kTriggerKO = "TriggerKO";
constexpr const char* kTriggerStandUp = "TriggerStandUp";

constexpr float kVoiceVolume = 1.0f;
constexpr float kKnockOutVolume = 1.5f;
constexpr float kScreamVolume = 0.1f;

// Both ends count as within reach.
bool withinReach(float point, float own)
{
    return point >= own - PersonController::adjustValue && point <= own + PersonController::adjustValue;
}

// The lambda exists for its side effect: initializing this constant runs the registration at
// program start. The enum names are registered ahead of the component that has a field of type
// Sex.
const int registeredPersonController = [] {
    registerEnum<Sex>("Sex", {{"Man", 0}, {"Woman", 1}});
    registerEnum<NowStatus>("NowStatus", {{"Free", 0}, {"Follow", 1}, {"RunAway", 2}});
    ComponentType<PersonController>("PersonController")
        .field("hitPoint", &PersonController::hitPoint)
        .field("ragdoll", &PersonController::ragdoll)
        .field("escapePoint", &PersonController::escapePoint)
        .field("characterName", &PersonController::characterName)
        .field("sex", &PersonController::sex)
        .field("voiceAttack", &PersonController::voiceAttack)
        .field("voiceScream", &PersonController::voiceScream)
        .field("voiceDamage", &PersonController::voiceDamage)
        .field("voiceKnockOut", &PersonController::voiceKnockOut)
        .field("nowEscaping", &PersonController::nowEscaping)
        .field("nowChasing", &PersonController::nowChasing)
        .field("walkSpeed", &PersonController::walkSpeed)
        .operation("GetSex", &PersonController::GetSex)
        .operation("GetNowStatus", &PersonController::GetNowStatus)
        .operation("GetName", &PersonController::GetName)
        .operation("GetGreeting", &PersonController::GetGreeting)
        .operation("GetPositiveReply", &PersonController::GetPositiveReply)
        .operation("GetNegativeReply", &PersonController::GetNegativeReply)
        .operation("Idle", &PersonController::Idle)
        .operation("Stop", &PersonController::Stop)
        .operation("Scream", &PersonController::Scream)
        .operation("Escape", &PersonController::Escape)
        .operation("Chase", &PersonController::Chase)
        .operation("AttackIdle", &PersonController::AttackIdle)
        .operation("Attack", &PersonController::Attack)
        .operation("Damage", &PersonController::DamageByMessage)
        .operation("KnockOut", &PersonController::KnockOut)
        .operation("ChangeRagdoll", &PersonController::ChangeRagdoll)
        .operation("IsTalking", &PersonController::IsTalking)
        .operation("StartTalking", &PersonController::StartTalking)
        .operation("ExitTalking", &PersonController::ExitTalking)
        .operation("IsUnderAttacking", &PersonController::IsUnderAttacking)
        .operation("IsKnockedOut", &PersonController::isKnockedOut)
        .operation("SetStatusFollow", &PersonController::SetStatusFollow)
        .operation("SetStatusFree", &PersonController::SetStatusFree)
        .operation("IsFollower", &PersonController::IsFollower)
        .operation("EventAttack", &PersonController::EventAttack);
    return 0;
}();

} // namespace

// Any value other than Woman reads as "Man".
const char* sexName(Sex value) { return value == Sex::Woman ? "Woman" : "Man"; }

void PersonController::started()
{
    // Without a positive start value the first tick would knock the person out at once, unless a
    // DismemberManager supplies the health.
    if (hitPoint <= 0.0f)
        hitPoint = kDefaultHitPoint;
    m_agent = Ref<NavAgent>();
    if (auto* agent = object().getComponent<NavAgent>())
        m_agent = agent->ref<NavAgent>();
    if (auto* dismember = object().getComponent<DismemberManager>())
        m_dismemMgr = dismember->ref<DismemberManager>();
    if (auto* anim = object().getComponent<Animator>())
        m_anim = anim->ref<Animator>();
    if (auto* audio = object().getComponent<AudioSource>())
        m_audio = audio->ref<AudioSource>();
    if (SceneObject* player = scene().findWithTag(MyCommon::playerRelationTag))
        m_player = player->ref();
}

void PersonController::tick()
{
    // Where a DismemberManager exists its health replaces hitPoint every frame, so what
    // Damage(int) subtracted lasts only until here.
    if (const DismemberManager* dismember = m_dismemMgr.get())
        hitPoint = dismember->GetHealth();
    // The m_knockOut test keeps the voice and animation from starting again each frame while
    // health stays at 0 or less.
    if (!m_knockOut && hitPoint <= 0.0f) {
        KnockOut();
        // KnockOut may have removed this person from the scene, so nothing more is done this
        // frame.
        return;
    }
    // If the player is gone, the last known position stays in use.
    if (m_player)
        m_playerPoint = m_player->transform().position();
    PursueEscapePoint();
    // Last, so that a chase overrides an escape in the same frame.
    PursuePlayer();
}

std::string PersonController::GetName() const
{
    if (!characterName.empty())
        return characterName;
    // Gives "a Man" or "a Woman" when no name is set.
    return std::string("a ") + sexName(sex);
}

std::string PersonController::GetGreeting() const { return "こんにちは。何か用かな？"; }

std::string PersonController::GetPositiveReply() const { return "いいよ！"; }

std::string PersonController::GetNegativeReply() const { return "ごめん、ちょっと無理かな。"; }

void PersonController::Idle()
{
    if (!m_anim)
        return;
    m_anim->SetBool(kRunning, false);
    m_anim->SetBool(kAttackMode, false);
    m_anim->SetTrigger(kTriggerStandUp);
}

// Both flags must go as well as the agent's movement, or the next tick would set a new
// destination.
void PersonController::Stop()
{
    nowEscaping = false;
    nowChasing = false;
    if (m_agent)
        m_agent->Stop();
}

void PersonController::Scream() { startRoutine(ScreamRoutine()); }

// Only raises the flag and starts the running animation; PursueEscapePoint does the steering from
// the next tick, and only if an escape point is set.
void PersonController::Escape()
{
    nowEscaping = true;
    RunAction();
}

// Resumes the agent in case Stop halted it. An escape under way keeps its flag, and Chase wins
// because tick handles it last.
void PersonController::Chase()
{
    nowChasing = true;
    if (m_agent)
        m_agent->Resume();
    RunAction();
}

void PersonController::AttackIdle()
{
    if (!m_anim)
        return;
    m_anim->SetBool(kRunning, false);
    m_anim->SetTrigger(kTriggerAttackMode);
    m_anim->SetBool(kAttackMode, true);
}

void PersonController::Attack()
{
    PlayVoice(voiceAttack, kVoiceVolume);
    if (m_anim)
        m_anim->SetTrigger(kTriggerAttack);
}

// Does not check for a knock-out itself: with a hitPoint of 10, a blow of 10 leaves 0 and the next
// tick knocks the person out.
void PersonController::Damage(int dmg)
{
    Damage();
    hitPoint -= static_cast<float>(dmg);
}

// Serves the "Damage" operation for both overloads. Only a first argument that reads as an int
// lowers hitPoint; otherwise the blow just shows the hurt reaction.
void PersonController::DamageByMessage(const Args& args)
{
    if (!args.empty())
        if (const int* dmg = args[0].as<int>()) {
            Damage(*dmg);
            return;
        }
    Damage();
}

void PersonController::Damage()
{
    m_underAttacking = true;
    PlayVoice(voiceDamage, kVoiceVolume);
    if (m_anim)
        m_anim->SetTrigger(kTriggerDamage);
    // Each blow has its own clear, so the hurt state ends 10 s after the first
    // of several blows and comes back only with the next blow.
    DelayedCall::after(scene(), kUnderAttackSeconds, [self = ref<PersonController>()] {
        // ChangeRagdoll can remove the person before the delay is over, so the callback holds a
        // Ref and tests it.
        if (self)
            self->m_underAttacking = false;
    });
}

void PersonController::KnockOut()
{
    Log::info("KnockOut...", object().name());
    PlayVoice(voiceKnockOut, kKnockOutVolume);
    // Set here rather than in tick, so a knock-out by direct command is not repeated by tick.
    m_knockOut = true;
    if (m_anim) {
        m_anim->SetTrigger(kTriggerKO);
        m_anim->SetBool(kKnockOutFlag, true);
    }
    // Comes last because it may remove this object from the scene.
    ChangeRagdoll();
}

// Swaps the person for a copy of the ragdoll at the same position, without keeping the direction
// it faced. With no ragdoll set, the person stays in the scene with the knock-out animation.
void PersonController::ChangeRagdoll()
{
    if (!ragdoll)
        return;
    // The copy is made first because it needs this person's position.
    cloneObject(scene(), *ragdoll, transform().position(), kIdentityRotation);
    scene().remove(object());
}

void PersonController::StartTalking()
{
    Log::info("Talking to " + object().name());
    m_nowTalking = true;
}

void PersonController::ExitTalking()
{
    Log::info("Exit Talking to " + object().name());
    m_nowTalking = false;
}

// Tests x and z separately and ignores height, so the reach is a square: a point off by
// adjustValue on both axes still counts as reached.
bool PersonController::IsReachedTargetPoint(const Vec3& point) const
{
    const Vec3 own = transform().position();
    return withinReach(point.x, own.x) && withinReach(point.z, own.z);
}

// Leaves attack mode before running, the reverse of AttackIdle, so Running and AttackMode are not
// both set by these two methods.
void PersonController::RunAction()
{
    if (!m_anim)
        return;
    m_anim->SetBool(kAttackMode, false);
    m_anim->SetTrigger(kTriggerRun);
    m_anim->SetBool(kRunning, true);
}

TimedRoutine PersonController::ScreamRoutine()
{
    // Four screams in ten, each after its own short delay, so a crowd does
    // not scream in chorus.
    if (Random::range(0, 9) <= 5)
        co_return;
    // The wait is a random 1 to 3 seconds.
    co_await waitSeconds(Random::range(1.0f, 3.0f));
    PlayVoice(voiceScream, kScreamVolume);
}

void PersonController::PlayVoice(const AudioClipRef& clip, float volume)
{
    if (m_audio)
        TracedSound::playOneShot(*m_audio, clip, volume);
}

// Tracks the escape point even while not escaping, as it may move.
void PersonController::PursueEscapePoint()
{
    if (!escapePoint)
        return;
    m_escapePoint = escapePoint->transform().position();
    if (!nowEscaping)
        return;
    m_nowArrive = IsReachedTargetPoint(m_escapePoint);
    // Arrival only stops new destinations; nowEscaping stays set, so if the point moves out of
    // reach the person runs after it again.
    if (!m_nowArrive && m_agent)
        m_agent->SetDestination(m_escapePoint);
}

// Shares m_nowArrive with the escape, so while chasing the flag tells about the player. Arrival
// does not end the chase either: it goes on once the player moves away, until Stop clears
// nowChasing.
void PersonController::PursuePlayer()
{
    if (!nowChasing)
        return;
    m_nowArrive = IsReachedTargetPoint(m_playerPoint);
    if (m_nowArrive) {
        Log::info("Player Position Arrive");
        return;
    }
    Log::info("Player Position Chasing");
    if (m_agent)
        m_agent->SetDestination(m_playerPoint);
}

} // namespace torvel
