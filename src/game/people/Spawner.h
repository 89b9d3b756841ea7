#pragma once
// Fills part of the town with townspeople. Owns the persons it made
// (listSpawns) and one real-time routine that, every 0.1 s, gathers time toward
// the next attempt: the endless routine keeps maxSpawnCount persons up and
// follows the player's money through its levels; the once routines make each
// template once, optionally as a group that walks after its first person.
// A SpawnTrigger switches it with ShowSpawnObjects / HideSpawnObjects; with a
// hideDistance, a person still in the main camera's view and nearer than that
// stays until it is out of view or far, so nobody vanishes before the
// player's eyes when the player steps out of the area. The
// health component of a person it linked calls DecreaseSpawnCount on death.
// Each person made and counted out is a "spawn" and "despawn" event of the
// gameplay trace. Uses started and tick.
#include "platform/core/Ref.h"
#include "platform/routine/TimedRoutine.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <string>
#include <vector>

namespace torvel {

class Spawner final : public Component {
public:
    enum class SpawnType : std::int32_t {
        Endless = 0,
        RandomOnce = 1,
        GroupOnce = 2,
    };

    // A money level: from needScore money on, the endless spawner keeps spawnCount persons.
    struct level {
        std::int32_t needScore = 0;
        std::int32_t spawnCount = 0;
    };

    struct Name {
        std::string nameJpn;  // the name given to a person
        std::string nameEng;
    };

    // The step of both routines, in real seconds; also the fixed amount added to
    // the gathered time, so the attempts do not drift with frame timing.
    static constexpr float kStepSeconds = 0.1f;

    bool canSpawn = false;
    bool isRandomName = false;
    SpawnType spawnType = SpawnType::Endless;
    std::vector<Ref<SceneObject>> spawnObjects;
    std::vector<Ref<SceneObject>> spawnPoints;
    float spawnInterval = 0.0f;
    std::int32_t maxSpawnCount = 0;
    std::vector<Ref<SceneObject>> listSpawns;
    std::vector<level> levels;
    std::vector<Name> namesMan;
    std::vector<Name> namesWoman;
    float hideDistance = 0.0f;  // metres; 0 hides every person at once

    void ShowSpawnObjects();
    void HideSpawnObjects();
    void DecreaseSpawnCount(Ref<SceneObject> obj);

    std::int32_t currentLevel() const { return m_currentLevel; }
    std::int32_t currentSpawnCount() const { return m_currentSpawnCount; }
    float currentSpawnPassTime() const { return m_currentSpawnPassTime; }
    bool isSpawnComplete() const { return m_isSpawnComplete; }
    SceneObject* followTarget() const { return m_followTarget.get(); }

protected:
    void started() override;
    void tick() override;

private:
    TimedRoutine EndlessSpawn();
    TimedRoutine OnceSpawn();
    void EndlessStep();
    bool OnceStep();  // false once the spawning is complete
    void DoRadomSpawn();
    void DoSpawn(int index);
    SceneObject* MakeCopy(SceneObject& templateObject);
    void SetName(SceneObject& copy);
    void SetGroupFollowing(SceneObject& copy, int index);
    void TraceSpawn(const char* event, const SceneObject* person);
    void LevelCheck();
    void HideWhatIsOutOfSight();
    bool IsOutOfSight(const SceneObject& person) const;
    static std::int32_t PlayerMoney();

    bool m_hidePending = false;
    std::int32_t m_currentLevel = 0;
    std::int32_t m_currentSpawnCount = 0;
    float m_currentSpawnPassTime = 0.0f;
    bool m_isSpawnComplete = false;
    Ref<SceneObject> m_followTarget;
};

using SpawnType = Spawner::SpawnType;

} // namespace torvel
