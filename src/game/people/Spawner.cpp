#include "game/people/Spawner.h"

#include "game/combat/HealthManager.h"
#include "game/frame/GameplayEvents.h"
#include "game/people/PersonIndividualManager.h"
#include "game/people/SpawnerFields.h"
#include "game/progress/MoneyManager.h"
#include "platform/core/Random.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/ObjectPool.h"
#include "platform/trace/GameplayTrace.h"

namespace torvel {
namespace {
const int spawnTypeNames =
    (registerEnum<SpawnType>("SpawnType", {{"Endless", 0}, {"RandomOnce", 1}, {"GroupOnce", 2}}), 0);

const auto registeredSpawner = ComponentType<Spawner>("Spawner")
                            .field("canSpawn", &Spawner::canSpawn)
                            .field("isRandomName", &Spawner::isRandomName)
                            .field("spawnType", &Spawner::spawnType)
                            .field("spawnObjects", &Spawner::spawnObjects)
                            .field("spawnPoints", &Spawner::spawnPoints)
                            .field("spawnInterval", &Spawner::spawnInterval)
                            .field("maxSpawnCount", &Spawner::maxSpawnCount)
                            .field("levels", &Spawner::levels)
                            .field("namesMan", &Spawner::namesMan)
                            .field("namesWoman", &Spawner::namesWoman)
                            .field("hideDistance", &Spawner::hideDistance)
                            .operation("ShowSpawnObjects", &Spawner::ShowSpawnObjects)
                            .operation("HideSpawnObjects", &Spawner::HideSpawnObjects)
                            .operation("DecreaseSpawnCount", &Spawner::DecreaseSpawnCount);

// How much wider than the camera's vertical view the cone of what counts as
// seen is: a wide window shows about 1.5 times its vertical view across, and
// someone at the edge of the screen must not vanish there either.
constexpr float kViewMargin = 2.0f;

bool sameObject(const Ref<SceneObject>& a, const Ref<SceneObject>& b)
{
    return !a.weak().owner_before(b.weak()) && !b.weak().owner_before(a.weak());
}

template <class T>
const T* drawFrom(const std::vector<T>& list)
{
    if (list.empty())
        return nullptr;
    return &list[static_cast<std::size_t>(Random::range(0, static_cast<int>(list.size()) - 1))];
}
} // namespace

void Spawner::started()
{
    listSpawns.clear();
    m_isSpawnComplete = false;
    m_currentLevel = 0;
    startRoutine(spawnType == SpawnType::Endless ? EndlessSpawn() : OnceSpawn());
}

void Spawner::ShowSpawnObjects()
{
    canSpawn = true;
    m_hidePending = false;
    for (const Ref<SceneObject>& person : listSpawns)
        if (SceneObject* o = person.get())
            o->setActive(true);
}

void Spawner::HideSpawnObjects()
{
    canSpawn = false;
    m_hidePending = true;
    HideWhatIsOutOfSight();
}

void Spawner::tick()
{
    if (m_hidePending)
        HideWhatIsOutOfSight();
}

void Spawner::HideWhatIsOutOfSight()
{
    bool anyLeft = false;
    for (const Ref<SceneObject>& person : listSpawns) {
        SceneObject* o = person.get();
        if (!o || !o->activeSelf())
            continue;
        if (IsOutOfSight(*o))
            o->setActive(false);
        else
            anyLeft = true;
    }
    m_hidePending = anyLeft;
}

bool Spawner::IsOutOfSight(const SceneObject& person) const
{
    const Camera* eye = hideDistance > 0.0f ? Camera::main(scene()) : nullptr;
    if (!eye)
        return true;
    const SceneObject* body = person.childCount() > 0 ? person.child(0) : &person;
    const Vec3 toPerson = body->transform().position() - eye->transform().position();
    const float distance = glm::length(toPerson);
    if (distance > hideDistance)
        return true;
    const float halfCone = glm::radians(std::min(eye->fieldOfView * 0.5f * kViewMargin, 89.0f));
    return distance > 1e-3f && glm::dot(toPerson / distance, eye->transform().forward()) < std::cos(halfCone);
}

void Spawner::DecreaseSpawnCount(Ref<SceneObject> obj)
{
    // Never below zero: a second report of one death must not let the spawner
    // keep more persons than its maximum.
    if (m_currentSpawnCount > 0)
        --m_currentSpawnCount;
    TraceSpawn(GameplayEvents::kDespawn, obj.get());
    std::erase_if(listSpawns, [&obj](const Ref<SceneObject>& person) { return sameObject(person, obj); });
}

// The gathered time grows by a fixed step, not by the measured one, so with an
// interval of 1 the tenth step (0.1f added ten times: 1.0000001) is the first
// to reach it.
TimedRoutine Spawner::EndlessSpawn()
{
    for (;;) {
        co_await waitRealtime(kStepSeconds);
        m_currentSpawnPassTime += kStepSeconds;
        EndlessStep();
    }
}

TimedRoutine Spawner::OnceSpawn()
{
    for (;;) {
        co_await waitRealtime(kStepSeconds);
        m_currentSpawnPassTime += kStepSeconds;
        if (!OnceStep())
            co_return;
    }
}

void Spawner::EndlessStep()
{
    if (m_currentSpawnPassTime < spawnInterval)
        return;
    m_currentSpawnPassTime = 0.0f;
    if (canSpawn && m_currentSpawnCount < maxSpawnCount)
        DoRadomSpawn();
    LevelCheck();
}

bool Spawner::OnceStep()
{
    if (m_isSpawnComplete)
        return false;
    if (m_currentSpawnPassTime < spawnInterval)
        return true;
    // Without levels there is no money to wait for.
    if (!levels.empty() && PlayerMoney() < levels.front().needScore)
        return true;
    m_currentSpawnPassTime = 0.0f;
    if (!canSpawn)
        return true;
    const bool templatesLeft = m_currentSpawnCount < static_cast<std::int32_t>(spawnObjects.size());
    if (m_currentSpawnCount >= maxSpawnCount || !templatesLeft) {
        m_isSpawnComplete = true;
        return false;
    }
    DoSpawn(m_currentSpawnCount);
    return true;
}

void Spawner::DoRadomSpawn()
{
    const Ref<SceneObject>* templateObject = drawFrom(spawnObjects);
    if (!templateObject || !templateObject->get())
        return;
    SceneObject* copy = MakeCopy(**templateObject);
    if (!copy)
        return;
    ++m_currentSpawnCount;
    if (auto* health = copy->getComponent<HealthManager>())
        health->SetSpawner(ref<Spawner>());
    SetName(*copy);
    listSpawns.push_back(copy->ref());
    TraceSpawn(GameplayEvents::kSpawn, copy);
}

void Spawner::DoSpawn(int index)
{
    SceneObject* templateObject = spawnObjects[static_cast<std::size_t>(index)].get();
    SceneObject* copy = templateObject ? MakeCopy(*templateObject) : nullptr;
    // A template that is gone still uses up its turn, so the next one follows.
    ++m_currentSpawnCount;
    if (!copy)
        return;
    SetName(*copy);
    SetGroupFollowing(*copy, index);
    listSpawns.push_back(copy->ref());
    TraceSpawn(GameplayEvents::kSpawn, copy);
}

// The copy comes out of the pool shown, at the point with no rotation. Its
// components have had created() but not started(), so naming it now is what
// the person shows.
SceneObject* Spawner::MakeCopy(SceneObject& templateObject)
{
    const Ref<SceneObject>* point = drawFrom(spawnPoints);
    if (!point || !point->get())
        return nullptr;
    const Vec3 position = (*point)->transform().position();
    return &ObjectPool::of(scene()).spawn(templateObject, position, Quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void Spawner::SetName(SceneObject& copy)
{
    auto* person = copy.getComponent<PersonIndividualManager>();
    if (!person)
        return;
    if (!isRandomName) {
        // A template without names keeps its object name, which the person
        // then takes as its name when it starts.
        if (const std::string name = person->GetName(); !name.empty())
            copy.setName(name);
        return;
    }
    const auto& names = person->gender == Gender::Female ? namesWoman : namesMan;
    if (const Name* drawn = drawFrom(names)) {
        // Both forms, so the person is named in the player's language; a
        // drawn name without an English form keeps the template's.
        person->characterName = drawn->nameJpn;
        if (!drawn->nameEng.empty())
            person->characterNameEnglish = drawn->nameEng;
        copy.setName(person->GetName());
    }
}

void Spawner::TraceSpawn(const char* event, const SceneObject* person)
{
    GameplayTrace::event(scene(), event).object(GameplayEvents::kWho, person).object("spawner", &object());
}

void Spawner::SetGroupFollowing(SceneObject& copy, int index)
{
    if (spawnType != SpawnType::GroupOnce)
        return;
    if (index == 0) {
        SceneObject* body = copy.child(0);
        m_followTarget = body ? body->ref() : Ref<SceneObject>();
        return;
    }
    if (auto* person = copy.getComponent<PersonIndividualManager>(); person && m_followTarget)
        person->SetFollowing(m_followTarget);
}

// The level follows the money both ways until the top level is reached; from
// then on it stays, however the money changes.
void Spawner::LevelCheck()
{
    if (levels.empty())
        return;
    const auto last = static_cast<std::int32_t>(levels.size()) - 1;
    if (m_currentLevel > 0 && m_currentLevel == last)
        return;
    const std::int32_t money = PlayerMoney();
    for (std::int32_t i = last; i >= 0; --i) {
        if (levels[static_cast<std::size_t>(i)].needScore <= money) {
            m_currentLevel = i;
            maxSpawnCount = levels[static_cast<std::size_t>(i)].spawnCount;
            return;
        }
    }
}

std::int32_t Spawner::PlayerMoney()
{
    const MoneyManager* money = MoneyManager::instance();
    return money ? money->GetMoney() : 0;
}

} // namespace torvel
