/*
 * Turns contacts with the trigger volume into joining a mate's fight or watching somebody else's.
 * zoneEntered sorts out who came in, then calls JoinMateFight or sets the watching flag; zoneLeft
 * forgets whoever walked out. A watch holds only while its subject is angry and alive:
 * UpdateLookingStatus tests this, then copies flag and target onto this person's own
 * PersonIndividualManager. RefreshLoop, GetIsLookingFight and a newly begun watch all pass through
 * that method. Until started has stored the root, the zone callbacks return early.
 */
#include "game/people/SearchFighting.h"

#include "game/frame/GameplayEvents.h"
#include "game/frame/MyCommon.h"
#include "game/people/PersonIndividualManager.h"
#include "platform/physics/Collider.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/SceneObject.h"
#include "platform/trace/GameplayTrace.h"

namespace torvel {

namespace {

const auto registeredSearchFighting = ComponentType<SearchFighting>("SearchFighting")
                            .operation("GetIsLookingFight", &SearchFighting::GetIsLookingFight);

// Only townspeople start fights worth watching; "PlayerAI" roots, by substring.
SceneObject* townspersonRoot(Collider& other, const SceneObject& self)
{
    SceneObject* root = other.object().root();
    if (root == &self || root->name() == self.name())
        return nullptr;
    if (root->tag().find(MyCommon::npcTag) == std::string::npos)
        return nullptr;
    return root;
}

// The first child stands for the person in all comparisons here and is what the watcher faces; a
// root without children gives an empty Ref, which both zone callbacks ignore.
Ref<SceneObject> searchedBodyOf(SceneObject& root)
{
    return root.childCount() > 0 ? root.child(0)->ref() : Ref<SceneObject>();
}

Ref<PersonIndividualManager> identityOf(SceneObject& root)
{
    auto* person = root.getComponent<PersonIndividualManager>();
    return person ? person->ref<PersonIndividualManager>() : Ref<PersonIndividualManager>();
}

bool isAngryAndAlive(const PersonIndividualManager* person)
{
    return person && person->IsAlive() && person->IsAngry();
}

} // namespace

void SearchFighting::started()
{
    SceneObject& root = *object().root();
    m_rootSelf = root.ref();
    m_myCharacterPiMgr = identityOf(root);
    m_refresh = startRoutine(RefreshLoop());
}

// Hiding ends the refresh; without it a person shown again (a spawner's
// person) would keep a stale watching flag until a tree asks.
void SearchFighting::enabled()
{
    // An empty m_rootSelf means started has yet to run and will launch the loop itself; the
    // running check prevents a second loop beside the first.
    if (m_rootSelf && !m_refresh.running())
        m_refresh = startRoutine(RefreshLoop());
}

void SearchFighting::tick()
{
    if (!m_isLookingFight || !IsWatchedFighting())
        return;
    SceneObject* watcher = object().transform().parentObject();
    SceneObject* watched = m_currentLookingCharacter.get();
    if (!watcher || !watched)
        return;
    // Turned about the vertical only, so a watcher on a slope is not tipped over.
    Vec3 toward = watched->transform().position() - watcher->transform().position();
    toward.y = 0.0f;
    // Standing at the same spot, or straight above or below, leaves a vector of length 0 once y is
    // dropped; normalizing that would give an invalid rotation, so the old one stays.
    if (glm::length(toward) > 1e-4f)
        watcher->transform().setRotation(glm::quatLookAtLH(glm::normalize(toward), Vec3(0, 1, 0)));
}

void SearchFighting::zoneEntered(Collider& other)
{
    SceneObject* self = m_rootSelf.get();
    SceneObject* root = self ? townspersonRoot(other, *self) : nullptr;
    if (!root)
        return;
    const Ref<SceneObject> body = searchedBodyOf(*root);
    // Further colliders of the person already picked must not join or announce the same fight
    // again.
    if (!body || body.get() == m_currentLookingCharacter.get())
        return;
    m_lookingCharacterPiMgr = identityOf(*root);
    m_lookingCharacter = body;
    PersonIndividualManager* newcomer = m_lookingCharacterPiMgr.get();
    if (!isAngryAndAlive(newcomer))
        return;
    m_currentLookingCharacterPiMgr = m_lookingCharacterPiMgr;
    m_currentLookingCharacter = m_lookingCharacter;
    PersonIndividualManager* me = m_myCharacterPiMgr.get();
    if (me && !MyCommon::IsMate(*me) && MyCommon::IsMate(*me, *newcomer)) {
        JoinMateFight(*newcomer);
        return;
    }
    m_isLookingFight = true;
    // Publishes the watch at once; otherwise the person's own fields could lag until the next
    // refresh, up to 5 seconds.
    UpdateLookingStatus();
}

void SearchFighting::zoneLeft(Collider& other)
{
    SceneObject* self = m_rootSelf.get();
    SceneObject* root = other.object().root();
    if (!self || root == self || root->tag().find(MyCommon::npcTag) == std::string::npos)
        return;
    SceneObject* body = searchedBodyOf(*root).get();
    if (!body)
        return;
    // The two pairs are cleared separately because they can differ: while A is watched, a calm B
    // entering replaces only m_lookingCharacter, so B leaving must not end the watch on A.
    if (body == m_lookingCharacter.get()) {
        m_lookingCharacter.reset();
        m_lookingCharacterPiMgr.reset();
    }
    if (body == m_currentLookingCharacter.get()) {
        m_currentLookingCharacter.reset();
        m_currentLookingCharacterPiMgr.reset();
        m_isLookingFight = false;
    }
}

bool SearchFighting::GetIsLookingFight()
{
    UpdateLookingStatus();
    return m_isLookingFight;
}

TimedRoutine SearchFighting::RefreshLoop()
{
    for (;;) {
        UpdateLookingStatus();
        co_await waitRealtime(kRefreshSeconds);
    }
}

void SearchFighting::UpdateLookingStatus()
{
    // Also ends a watch whose subject calmed down, died or vanished without leaving the volume,
    // which zoneLeft would not report as such.
    if (!IsWatchedFighting()) {
        m_isLookingFight = false;
        m_lookingCharacter.reset();
        m_currentLookingCharacter.reset();
    }
    if (PersonIndividualManager* me = m_myCharacterPiMgr.get()) {
        me->isLookingOtherFighting = m_isLookingFight;
        me->lookingOtherFightingTarget = m_currentLookingCharacter;
    }
}

// A mate fighting this very person is not helped; neither is one without a target.
void SearchFighting::JoinMateFight(PersonIndividualManager& mate)
{
    PersonIndividualManager* me = m_myCharacterPiMgr.get();
    const Ref<SceneObject> target = mate.GetFightingTarget();
    // Compares roots, since a target may be an object below its person's root.
    if (!me || !target || target->root() == m_rootSelf.get())
        return;
    GameplayTrace::event(scene(), GameplayEvents::kFightJoined)
        .object(GameplayEvents::kWho, m_rootSelf.get())
        .object("mate", &mate.GetRoot())
        .object(GameplayEvents::kTarget, target->root());
    me->SetFightingTarget(target);
    me->BeAngry();
}

bool SearchFighting::IsWatchedFighting() const { return isAngryAndAlive(m_currentLookingCharacterPiMgr.get()); }

} // namespace torvel
