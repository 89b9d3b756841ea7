/*
 * Keeps the state of one townsperson and answers, mostly through operations registered by name,
 * where it goes, which motion it plays, whom it fights and in what mood. The start step gathers
 * the health, talking, animation, tree and body parts into references, and later methods test
 * these, so a person lacking one goes without what it provides. Each tick then sets the level of
 * detail, turns health and mood into icons and spoken lines, and last decides whether following
 * may go on. The mood is held here, while the fighting target is held by the FightEncounter and
 * read back from it whenever needed.
 */
#include "game/people/PersonIndividualManager.h"

#include "game/combat/HealthManager.h"
#include "game/frame/GameplayEvents.h"
#include "game/frame/MyCommon.h"
#include "game/people/FightEncounter.h"
#include "game/people/TalkingManager.h"
#include "game/progress/MoneyManager.h"
#include "platform/ai/BehaviourTreeTask.h"
#include "platform/anim/Animator.h"
#include "platform/core/Random.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/DetailFocus.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/trace/GameplayTrace.h"
#include "platform/ui/UiText.h"

#include <algorithm>

namespace torvel {

namespace {

using Pim = PersonIndividualManager;

// Radians off the target's bearing that count as facing it.
constexpr float kFacedAngle = 0.05f;

// The strings are the names that scene data and calls by name use, so a member can be renamed
// freely but its string cannot. Die is not in the table and has to be called directly.
const auto registeredPersonIndividualManager = ComponentType<Pim>("PersonIndividualManager")
                            .field("characterName", &Pim::characterName)
                            .field("characterNameEnglish", &Pim::characterNameEnglish)
                            .field("m_score", &Pim::m_score)
                            .field("m_textName", &Pim::m_textName)
                            .field("m_iconAngry", &Pim::m_iconAngry)
                            .field("m_iconScared", &Pim::m_iconScared)
                            .field("gender", &Pim::gender)
                            .field("mateGroup", &Pim::mateGroup)
                            .field("personality", &Pim::personality)
                            .field("identify", &Pim::identify)
                            .field("attackType", &Pim::attackType)
                            .field("minAttackInterval", &Pim::minAttackInterval)
                            .field("maxAttackInterval", &Pim::maxAttackInterval)
                            .field("destinationMyHome", &Pim::destinationMyHome)
                            .field("destinationMyPlace", &Pim::destinationMyPlace)
                            .field("destinationMyPlaceGym", &Pim::destinationMyPlaceGym)
                            .field("destinationTrain", &Pim::destinationTrain)
                            .field("destinationOtherPlace", &Pim::destinationOtherPlace)
                            .field("patrolWaypoints", &Pim::patrolWaypoints)
                            .field("waypointPathName", &Pim::waypointPathName)
                            .field("m_purposeBehaviour", &Pim::m_purposeBehaviour)
                            .field("m_currentStatus", &Pim::m_currentStatus)
                            .field("m_healthMgr", &Pim::m_healthMgr)
                            .field("m_fightEnc", &Pim::m_fightEnc)
                            .field("m_talkingMgr", &Pim::m_talkingMgr)
                            .field("characterController", &Pim::characterController)
                            .field("isFollowing", &Pim::isFollowing)
                            .field("followingTarget", &Pim::followingTarget)
                            .operation("GetName", &Pim::GetName)
                            .operation("GetPurposeBehaviour", &Pim::GetPurposeBehaviour)
                            .operation("CanTalking", &Pim::CanTalking)
                            .operation("FirstGreeting", &Pim::FirstGreeting)
                            .operation("PositiveReply", &Pim::PositiveReply)
                            .operation("SetFollowing", &Pim::SetFollowing)
                            .operation("ReleaseFollowing", &Pim::ReleaseFollowing)
                            .operation("GetDestination", &Pim::GetDestination)
                            .operation("IsDestinationCorrectPosition", &Pim::IsDestinationCorrectPosition)
                            .operation("GetArrivalMotion", &Pim::GetArrivalMotion)
                            .operation("GetMoveMotion", &Pim::GetMoveMotion)
                            .operation("GetAttackMotion", &Pim::GetAttackMotion)
                            .operation("GetAttackInterval", &Pim::GetAttackInterval)
                            .operation("IsAttacking", &Pim::IsAttacking)
                            .operation("IsAlive", &Pim::IsAlive)
                            .operation("GetStatus", &Pim::GetStatus)
                            .operation("IsNormal", &Pim::IsNormal)
                            .operation("IsScared", &Pim::IsScared)
                            .operation("IsAngry", &Pim::IsAngry)
                            .operation("IsTemper", &Pim::IsTemper)
                            .operation("SetFightingTarget", &Pim::SetFightingTarget)
                            .operation("GetFightingTarget", &Pim::GetFightingTarget)
                            .operation("ClearFightingTarget", &Pim::ClearFightingTarget)
                            .operation("GetIsTargetAlive", &Pim::GetIsTargetAlive)
                            .operation("GetIsTargetDying", &Pim::GetIsTargetDying)
                            .operation("BeAngry", &Pim::BeAngry)
                            .operation("BeScared", &Pim::BeScared)
                            .operation("BeCalmdown", &Pim::BeCalmdown)
                            .operation("PlayMotion", &Pim::PlayMotion)
                            .operation("GetNextPatrolWaypoint", &Pim::GetNextPatrolWaypoint)
                            .operation("IsFightingTargetWithin", &Pim::IsFightingTargetWithin)
                            .operation("FaceFightingTarget", &Pim::FaceFightingTarget)
                            .operation("GetEscapePoint", &Pim::GetEscapePoint)
                            .operation("StandStill", &Pim::StandStill)
                            .operation("GetWaypointPathName", &Pim::GetWaypointPathName)
                            .operation("IsFollowing", &Pim::IsFollowing)
                            .operation("GetFollowingTarget", &Pim::GetFollowingTarget)
                            .operation("IsLookingOtherFighting", &Pim::IsLookingOtherFighting)
                            .operation("GetLookingOtherFightingTarget", &Pim::GetLookingOtherFightingTarget)
                            .operation("HasDestination", &Pim::HasDestination)
                            .operation("GetOtherPlace", &Pim::GetOtherPlace)
                            .operation("ArriveAtDestination", &Pim::ArriveAtDestination);

// Used by GetAttackInterval when no upper bound is set.
constexpr float kDefaultAttackInterval = 2.0f;
constexpr float kMoodLineMinSeconds = 4.0f;
constexpr float kMoodLineMaxSeconds = 7.0f;
constexpr float kMotionFadeSeconds = 0.15f;
// GetArrivalMotion returns this where no motion is wanted, and PlayMotion recognises it and leaves
// the animator alone.
constexpr const char* kNoMotion = "None";
// A place this close on the ground is where the person already is.
constexpr float kAtPlaceDistance = 2.0f;
const Vec4 kKnockOutColor{1.0f, 0.0f, 0.0f, 1.0f};

// "Above 4" of a draw from 1 to 9: 5 chances in 9.
bool drawFiveInNine() { return Random::range(1, 9) > 4; }

// Drops the height, so distances and bearings are taken on the ground: an offset of (3, 5, 4)
// becomes (3, 0, 4), which is 5 long.
Vec3 flat(Vec3 v)
{
    v.y = 0.0f;
    return v;
}

} // namespace

void PersonIndividualManager::started()
{
    SceneObject& root = GetRoot();
    // Only characterName is tested; when it is empty both names become the root's, so GetName
    // gives the same text in either language. This has to come before the label is filled from
    // GetName.
    if (characterName.empty()) {
        characterName = root.name();
        characterNameEnglish = root.name();
    }
    if (UiText* label = m_textName.get())
        label->setText(GetName());
    // Zero stands for "not set", so a score of zero cannot be given in scene data.
    if (m_score == 0)
        m_score = kDefaultScore;
    ShowIcons(false, false);
    // From here on the purpose methods see GoSchool in place of None.
    if (m_purposeBehaviour == PurposeBehaviour::None)
        m_purposeBehaviour = PurposeBehaviour::GoSchool;
    // A health manager named in scene data wins over one on this object. With neither, the person
    // counts as not alive, and every tick ends after hiding the icons.
    if (!m_healthMgr)
        if (auto* health = object().getComponent<HealthManager>())
            m_healthMgr = health->ref<HealthManager>();
    auto* talking = object().getComponent<TalkingManager>();
    // Taken from this object whatever the scene data named, and emptied when the object has none.
    m_talkingMgr = talking ? talking->ref<TalkingManager>() : Ref<TalkingManager>();
    if (auto* anim = object().getComponentInChildren<Animator>())
        m_anim = anim->ref<Animator>();
    if (auto* tree = object().getComponent<BehaviourTreeTask>())
        m_tree = tree->ref<BehaviourTreeTask>();
    // Replaces any mood from scene data, and bypasses SetMood so that no mood event is traced at
    // the start.
    m_currentStatus = Status::Calmdown;
    // Remembered now because UpdateFollowing overwrites canTalking on every living frame; this is
    // the value it puts back once following ends.
    m_baseCanTalking = talking && talking->canTalking;
    // Must come before the two lookups below, since BodyObject answers with characterController. A
    // person without children uses its root as the body.
    if (!characterController && object().childCount() > 0)
        characterController = object().child(0)->ref();
    if (auto* rigid = BodyObject()->getComponent<RigidBody>())
        m_bodyRigid = rigid->ref<RigidBody>();
    if (auto* agent = BodyObject()->getComponent<NavAgent>())
        m_bodyAgent = agent->ref<NavAgent>();
}

void PersonIndividualManager::tick()
{
    UpdateDetail();
    const HealthManager* health = m_healthMgr.get();
    const bool alive = health && health->GetCurrentHealth() > 0.0f;
    // With a maximum of 90, dying begins just below 30; at exactly 30 the person is not dying yet.
    const bool dying = alive && health->GetCurrentHealth() < health->GetMaxHealth() / 3.0f;
    // Dying outranks anger, so at most one of the two icons shows.
    const bool angry = alive && !dying && IsAngry();
    // Set once a frame, not cleared and set again: an icon switched off and on
    // every frame pays for its hooks twice.
    ShowIcons(angry, dying);
    // A dead person starts no mood line, and its following state and canTalking keep their last
    // values.
    if (!alive)
        return;
    // The routine raises the flag itself, and while it is up no further line is started from here.
    if (dying && !m_nowMessageShown)
        startRoutine(MoodMessage(MessageStatus::Dying));
    else if (angry && !m_nowMessageShown)
        startRoutine(MoodMessage(MessageStatus::Angry));
    UpdateFollowing();
}

// Nobody looks closely at a calm person far from the player, so their tree and
// animation may skip frames, and their body, which the agent places on every
// step anyway, stands in kinematically instead of resting on the ground. A
// fighter keeps every frame and a simulated body: a fist posed three frames'
// worth at once sweeps in one step, and strikes three times as hard.
void PersonIndividualManager::UpdateDetail()
{
    const SceneObject* body = BodyObject();
    const bool far = body && DetailFocus::isFar(scene(), body->transform().position());
    const bool calmAndFar = far && !GetFightingTarget();
    const int stride = calmAndFar ? kFarDetailStride : 1;
    if (BehaviourTreeTask* tree = m_tree.get())
        tree->setDetailStride(stride);
    if (Animator* anim = m_anim.get())
        anim->setDetailStride(stride);
    // Written every frame in both directions, so the body is simulated again as soon as the person
    // comes near, gains a target, dies or stops being placed by its agent.
    if (RigidBody* rigid = m_bodyRigid.get())
        rigid->setStandIn(calmAndFar && IsAlive() && WalksByAgent());
}

// Only a body its agent places on every step may stand in: a rider walking
// through the train's doors moves by its body, and an agent outside any crowd
// places nothing.
bool PersonIndividualManager::WalksByAgent() const
{
    const NavAgent* agent = m_bodyAgent.get();
    return agent && agent->isActiveAndEnabled() && agent->updatePosition && agent->slot() >= 0;
}

// The routine ends when the person is hidden (a spawner putting it away), so
// the flag is cleared here too; otherwise the person would stay mute for good.
void PersonIndividualManager::disabled() { m_nowMessageShown = false; }

std::string PersonIndividualManager::GetName() const
{
    return MyCommon::IsJapanese() ? characterName : characterNameEnglish;
}

SceneObject& PersonIndividualManager::GetRoot() const { return *object().root(); }

bool PersonIndividualManager::CanTalking() const
{
    const TalkingManager* talking = m_talkingMgr.get();
    return talking && talking->canTalking;
}

// The opening words follow the mood; a scared person uses the same Dying line that BeScared
// speaks.
void PersonIndividualManager::FirstGreeting()
{
    TalkingManager* talking = m_talkingMgr.get();
    if (!talking)
        return;
    switch (m_currentStatus) {
    case Status::Calmdown: talking->Greeting(); break;
    case Status::Scared: talking->Dying(); break;
    case Status::Angry: talking->Angry(); break;
    }
}

void PersonIndividualManager::PositiveReply()
{
    if (TalkingManager* talking = m_talkingMgr.get())
        talking->Reply();
}

// Lasts only as long as UpdateFollowing agrees: the next living tick drops it if the person is
// angry, has no FightEncounter or is fighting this same target.
void PersonIndividualManager::SetFollowing(Ref<SceneObject> target)
{
    isFollowing = true;
    followingTarget = std::move(target);
}

void PersonIndividualManager::ReleaseFollowing()
{
    isFollowing = false;
    followingTarget.reset();
}

// For the Free purpose each call draws again, so a caller that needs one place for a whole walk
// must keep the result.
Ref<SceneObject> PersonIndividualManager::GetDestination() const
{
    switch (m_purposeBehaviour) {
    case PurposeBehaviour::GoGym: return destinationMyPlaceGym;
    case PurposeBehaviour::GoHome: return destinationMyHome;
    case PurposeBehaviour::GoTrain: return destinationTrain;
    case PurposeBehaviour::Free:
        // An empty list falls back to the usual place rather than to nowhere.
        if (destinationOtherPlace.empty())
            return destinationMyPlace;
        // Both ends of the integer range can come up, hence the minus one: three places give a
        // draw from 0 to 2.
        return destinationOtherPlace[static_cast<std::size_t>(
            Random::range(0, static_cast<int>(destinationOtherPlace.size()) - 1))];
    // GoSchool, FreeWalker and FreeEvilWalker all lead to the usual place.
    default: return destinationMyPlace;
    }
}

bool PersonIndividualManager::IsDestinationCorrectPosition() const
{
    return m_purposeBehaviour == PurposeBehaviour::GoSchool || m_purposeBehaviour == PurposeBehaviour::GoGym ||
           m_purposeBehaviour == PurposeBehaviour::GoHome;
}

// The gym motion is drawn on every call, so two calls during one visit may differ. School, home,
// train and FreeWalker share "SitDown".
std::string PersonIndividualManager::GetArrivalMotion() const
{
    switch (m_purposeBehaviour) {
    case PurposeBehaviour::GoGym: return drawFiveInNine() ? "SitUp" : "Squat";
    case PurposeBehaviour::Free: return IsTemper() ? "PunkSitDown" : kNoMotion;
    case PurposeBehaviour::FreeEvilWalker: return "PunkSitDown";
    default: return "SitDown";
    }
}

float PersonIndividualManager::GetMoveMotion() const { return IsNormal() ? 0.5f : 1.0f; }

// For Other each call draws afresh, "Kick" five times in nine and "Punch" four. Puncher and
// Monster take the default.
std::string PersonIndividualManager::GetAttackMotion() const
{
    switch (attackType) {
    case AttackType::Kicker: return "Kick";
    case AttackType::Boxer: return "PunchCombo";
    case AttackType::Other: return drawFiveInNine() ? "Kick" : "Punch";
    default: return "Punch";
    }
}

float PersonIndividualManager::GetAttackInterval() const
{
    // An upper bound of zero or less means no interval was set, and the lower bound is then
    // ignored: 3 and 0 give 2 seconds.
    if (maxAttackInterval <= 0.0f)
        return kDefaultAttackInterval;
    // A designer who swapped the bounds still gets a pause between them.
    const auto [low, high] = std::minmax(minAttackInterval, maxAttackInterval);
    // Bounds of 5 and 3 arrive here as 3 and 5.
    return Random::range(low, high);
}

// Judged by the tag of the state the animator is in on layer 0, so a new attack state counts only
// if it carries that tag.
bool PersonIndividualManager::IsAttacking() const
{
    const Animator* anim = m_anim.get();
    return anim && anim->GetCurrentStateTag(0) == kAttackTag;
}

// Reads the health, not m_isDead, so the answer does not depend on Die having been called. Without
// a health manager it is false.
bool PersonIndividualManager::IsAlive() const
{
    const HealthManager* health = m_healthMgr.get();
    return health && health->GetCurrentHealth() > 0.0f;
}

void PersonIndividualManager::SetFightingTarget(Ref<SceneObject> target)
{
    FightEncounter* encounter = m_fightEnc.get();
    SceneObject* attacker = target.get();
    // Sharing a root means the attacker is a part of this very person, which must not become its
    // own target. An empty target is ignored as well, so dropping one takes ClearFightingTarget.
    if (!encounter || !attacker || attacker->root() == &GetRoot())
        return;
    encounter->SetFightingTarget(std::move(target));
}

// Without a FightEncounter the result is empty, which callers treat just like having no target.
Ref<SceneObject> PersonIndividualManager::GetFightingTarget() const
{
    FightEncounter* encounter = m_fightEnc.get();
    return encounter ? encounter->GetFightingTarget() : Ref<SceneObject>();
}

void PersonIndividualManager::ClearFightingTarget()
{
    if (FightEncounter* encounter = m_fightEnc.get())
        encounter->InitFightingTarget();
}

bool PersonIndividualManager::GetIsTargetAlive() const
{
    FightEncounter* encounter = m_fightEnc.get();
    // The target is tested first, so the encounter is never asked about the life of nobody.
    return encounter && encounter->fightingTarget && encounter->IsTargetAlive();
}

bool PersonIndividualManager::GetIsTargetDying() const
{
    FightEncounter* encounter = m_fightEnc.get();
    return encounter && encounter->fightingTarget && encounter->IsTargetDying();
}

void PersonIndividualManager::BeAngry()
{
    // Anger needs a living opponent; without one both the mood and the animator's fighting flag
    // stay as they were.
    if (!GetIsTargetAlive())
        return;
    SetMood(Status::Angry);
    SetFightingFlag(true);
}

// The fighting target is kept, since GetEscapePoint uses it to lead away from the opponent.
void PersonIndividualManager::BeScared()
{
    SetMood(Status::Scared);
    if (TalkingManager* talking = m_talkingMgr.get())
        talking->Dying();
}

// Undoes what the other two moods leave behind: the target, the mood and the animator's fighting
// flag.
void PersonIndividualManager::BeCalmdown()
{
    ClearFightingTarget();
    SetMood(Status::Calmdown);
    SetFightingFlag(false);
}

void PersonIndividualManager::Die()
{
    if (m_isDead)
        return;
    // Raised before the money is paid, so a repeated call cannot add the person's worth a second
    // time.
    m_isDead = true;
    if (UiText* label = m_textName.get()) {
        label->setText(GetName() + kKnockOutSuffix);
        label->setColor(kKnockOutColor);
    }
    if (MoneyManager* money = MoneyManager::instance())
        money->IncreaseMoney(GetWorth());
}

void PersonIndividualManager::PlayMotion(std::string motion)
{
    Animator* anim = m_anim.get();
    // A motion name without a matching animator state is dropped here, so callers may ask for
    // motions that this person's animator lacks.
    if (!anim || motion.empty() || motion == kNoMotion || !anim->HasState(motion))
        return;
    anim->CrossFade(motion, kMotionFadeSeconds);
}

Ref<SceneObject> PersonIndividualManager::GetNextPatrolWaypoint()
{
    if (patrolWaypoints.empty())
        return {};
    // Wrapped when read, not when stored: three waypoints come out as 0, 1, 2, 0, and a list that
    // has become shorter still gives a valid index.
    const std::size_t index = m_nextPatrolIndex % patrolWaypoints.size();
    m_nextPatrolIndex = index + 1;
    return patrolWaypoints[index];
}

bool PersonIndividualManager::IsFightingTargetWithin(float distance) const
{
    const Ref<SceneObject> target = GetFightingTarget();
    if (!target)
        return false;
    // Height does not count, so a target straight overhead is at distance zero.
    const Vec3 offset = flat(target->transform().position() - BodyObject()->transform().position());
    return glm::length(offset) <= distance;
}

// A turn over a few frames, not a snap: the fists turn with the body, and one
// swept half round in a single step strikes whoever stands beside it at tens
// of metres a second, as hard as the speed it gives them.
TaskStatus PersonIndividualManager::FaceFightingTarget()
{
    const Ref<SceneObject> target = GetFightingTarget();
    // Success rather than Running, so losing the target ends the turn instead of holding the task
    // open.
    if (!target)
        return TaskStatus::Success;
    Transform& body = BodyObject()->transform();
    const Vec3 offset = flat(target->transform().position() - body.position());
    // A target on the same spot has no bearing, and normalising a zero offset would give NaN in
    // the rotation.
    if (glm::length(offset) <= 1e-4f)
        return TaskStatus::Success;
    const Quat facing = glm::quatLookAtLH(glm::normalize(offset), Vec3(0, 1, 0));
    // The speed is in degrees per second: 360 with a frame of 0.02 seconds would allow 7.2
    // degrees. Tying it to the frame time keeps the turn equally fast at any frame rate.
    const float maxTurn = glm::radians(kFightTurnSpeed) * scene().clock().deltaTime();
    body.setRotation(rotateTowards(body.rotation(), facing, maxTurn));
    // Measured after this frame's turn, so the last step can already report Success. The tolerance
    // is a little under 3 degrees.
    return angleBetween(body.rotation(), facing) <= kFacedAngle ? TaskStatus::Success : TaskStatus::Running;
}

Vec3 PersonIndividualManager::GetEscapePoint(float distance) const
{
    const Transform& body = BodyObject()->transform();
    // Without a target the person simply heads the way it faces.
    Vec3 away = flat(body.forward());
    if (const Ref<SceneObject> target = GetFightingTarget())
        away = flat(body.position() - target->transform().position());
    // Standing exactly on the target, or facing straight up or down, leaves no ground direction to
    // normalise, so a fixed one is used.
    if (glm::length(away) < 1e-4f)
        away = Vec3(0, 0, 1);
    // A body at (2, 0, 0) with a target at the origin and a distance of 10 gives (12, 0, 0). The
    // body's own height is kept, and the point is not matched to walkable ground here.
    return body.position() + glm::normalize(away) * distance;
}

bool PersonIndividualManager::HasDestination() const
{
    // GetDestination may draw any place in the list, so every one must exist; testing a single
    // draw would say nothing about the next. An empty list goes on to the test below, which then
    // checks the usual place.
    if (m_purposeBehaviour == PurposeBehaviour::Free && !destinationOtherPlace.empty())
        return std::all_of(destinationOtherPlace.begin(), destinationOtherPlace.end(),
                           [](const Ref<SceneObject>& place) { return place.get() != nullptr; });
    return GetDestination().get() != nullptr;
}

// Picks a place other than the one the person is at, preferring those within the given distance.
// With places 1, 8 and 30 away, a distance of 10 gives the one at 8, while a distance of 5 draws
// between 8 and 30.
Ref<SceneObject> PersonIndividualManager::GetOtherPlace(float within) const
{
    const Vec3 here = BodyObject()->transform().position();
    std::vector<Ref<SceneObject>> elsewhere;
    std::vector<Ref<SceneObject>> near;
    for (const Ref<SceneObject>& place : destinationOtherPlace) {
        const SceneObject* at = place.get();
        if (!at)
            continue;
        const float distance = glm::length(flat(at->transform().position() - here));
        // Leaves out the place just reached; otherwise the person could be sent to where it
        // already stands.
        if (distance <= kAtPlaceDistance)
            continue;
        elsewhere.push_back(place);
        if (distance <= within)
            near.push_back(place);
    }
    const std::vector<Ref<SceneObject>>& pool = near.empty() ? elsewhere : near;
    // With nowhere else to go the ordinary destination is returned, which may be the place already
    // reached or empty.
    if (pool.empty())
        return GetDestination();
    return pool[static_cast<std::size_t>(Random::range(0, static_cast<int>(pool.size()) - 1))];
}

void PersonIndividualManager::StandStill()
{
    if (auto* agent = BodyObject()->getComponent<NavAgent>())
        agent->Stop();
}

TimedRoutine PersonIndividualManager::MoodMessage(MessageStatus kind)
{
    // A second routine that finds a line already showing ends after one frame, without speaking
    // and without touching the flag that belongs to the first.
    if (m_nowMessageShown) {
        co_await nextFrame();
        co_return;
    }
    m_nowMessageShown = true;
    ShowMoodLine(kind);
    // The flag stays up through the wait, which keeps lines of both kinds 4 to 7 seconds apart: a
    // person who begins dying just after an angry line waits for that pause to end.
    co_await waitRealtime(Random::range(kMoodLineMinSeconds, kMoodLineMaxSeconds));
    m_nowMessageShown = false;
}

void PersonIndividualManager::ShowMoodLine(MessageStatus kind)
{
    TalkingManager* talking = m_talkingMgr.get();
    if (!talking)
        return;
    if (kind == MessageStatus::Dying)
        talking->Dying();
    else
        talking->Angry();
}

void PersonIndividualManager::ShowIcons(bool angry, bool scared)
{
    if (SceneObject* icon = m_iconAngry.get())
        icon->setActive(angry);
    if (SceneObject* icon = m_iconScared.get())
        icon->setActive(scared);
}

// A follower keeps following only while it is calm or scared and is not
// fighting the very object it follows; a follower cannot be talked to.
void PersonIndividualManager::UpdateFollowing()
{
    TalkingManager* talking = m_talkingMgr.get();
    // Two empty references compare equal, so a person fighting nobody whose followed object yields
    // null is released too.
    const bool canKeep = m_fightEnc && !IsAngry() && GetFightingTarget().get() != followingTarget.get();
    if (!canKeep)
        ReleaseFollowing();
    // Written on every living frame, so the starting value returns in the same tick that ends the
    // following.
    if (talking)
        talking->canTalking = isFollowing ? false : m_baseCanTalking;
}

// BeAngry raises the flag and BeCalmdown lowers it; BeScared leaves it as it is.
void PersonIndividualManager::SetFightingFlag(bool on)
{
    if (Animator* anim = m_anim.get())
        anim->SetBool(kFightingParameter, on);
}

// The trees repeat a mood every frame; only a change is an event.
void PersonIndividualManager::SetMood(Status mood)
{
    if (mood == m_currentStatus)
        return;
    m_currentStatus = mood;
    GameplayTrace::event(scene(), GameplayEvents::kMood)
        .object(GameplayEvents::kWho, &GetRoot())
        .enumeration("mood", mood);
}

// Positions, facing and the agent are read from the body, which may be a child moving apart from
// the root. The fallback is the root rather than null, because callers such as StandStill use the
// result without a test.
SceneObject* PersonIndividualManager::BodyObject() const
{
    if (SceneObject* body = characterController.get())
        return body;
    return &GetRoot();
}

} // namespace torvel
