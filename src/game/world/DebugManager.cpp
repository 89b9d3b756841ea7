/*
 * Carries out the debug panel's operations on the player and on a set of spawners. Both the
 * drop-down and the step-through warp end in Warp(int), which checks the index, moves the player's
 * objects, traces the warp and starts the puppet's settling routine. Spawn counts pass through the
 * SpawnConfig entries, and the text is refreshed after each entry is read or changed.
 */
#include "game/world/DebugManager.h"

#include "game/frame/GameplayEvents.h"
#include "game/frame/MyCommon.h"
#include "platform/puppet/RagdollPuppet.h"
#include "platform/routine/TimedRoutine.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/trace/GameplayTrace.h"
#include "platform/ui/UiDropdown.h"
#include "platform/ui/UiText.h"

#include <string>

namespace torvel {
namespace {

const auto registeredDebugManager =
    ComponentType<DebugManager>("DebugManager")
        .field("warpPoints", &DebugManager::warpPoints)
        .field("dropdown", &DebugManager::dropdown)
        .field("spawnConfigs", &DebugManager::spawnConfigs)
        .field("m_textSpawnCount", &DebugManager::m_textSpawnCount)
        .operation("Warp", static_cast<void (DebugManager::*)()>(&DebugManager::Warp))
        .operation("SequenceWarp", &DebugManager::SequenceWarp)
        .operation("IncreaseSpawnCount", &DebugManager::IncreaseSpawnCount)
        .operation("DecreaseSpawnCount", &DebugManager::DecreaseSpawnCount)
        .operation("InitSpawnConfig", &DebugManager::InitSpawnConfig);

constexpr float kSettleStepSeconds = 0.2f;

void placeWarped(SceneObject* object, const Vec3& position)
{
    if (object)
        object->transform().setPosition(position);
}

// The puppet is looked up afresh on each call, so a settling routine that outlives it does
// nothing.
void setPuppetMode(PuppetMode mode)
{
    if (RagdollPuppet* puppet = MyCommon::GetPlayerRagdollPuppet())
        puppet->setMode(mode);
}

} // namespace

void DebugManager::started()
{
    if (UiDropdown* list = dropdown.get())
        for (const Ref<SceneObject>& point : warpPoints) {
            // An unset point still gets an entry, with an empty name, so that an entry's place in
            // the list stays equal to its index in warpPoints.
            list->addOption(point ? point->name() : std::string());
            list->refreshShownValue();
        }
    InitSpawnConfig();
}

void DebugManager::Warp()
{
    if (UiDropdown* list = dropdown.get())
        Warp(list->value);
}

void DebugManager::Warp(int idx)
{
    // The range test has to come first, since the last test indexes the vector. An unset point is
    // refused like a bad index: nothing moves and no event is traced.
    if (idx < 0 || idx >= static_cast<int>(warpPoints.size()) || !warpPoints[static_cast<std::size_t>(idx)])
        return;
    SceneObject& point = *warpPoints[static_cast<std::size_t>(idx)].get();
    const Vec3 position = point.transform().position();
    placeWarped(MyCommon::playerTranform.get(), position);
    placeWarped(MyCommon::playerController.get(), position);
    placeWarped(MyCommon::playerPuppet.get(), position);
    // The puppet is placed again from where the body now stands, so the two coincide even if the
    // body did not end up exactly on the point. Without a body it keeps the warp point's position.
    if (SceneObject* body = MyCommon::playerController.get())
        placeWarped(MyCommon::playerPuppet.get(), body->transform().position());
    GameplayTrace::event(scene(), GameplayEvents::kWarp)
        .text("point", point.name())
        .number("x", position.x)
        .number("y", position.y)
        .number("z", position.z);
    startRoutine(SettlePuppet());
}

void DebugManager::SequenceWarp()
{
    // With three points the presses go 0, 1, 2, and then the stored 3 is out of range and starts
    // again at 0. With no points the index is reset each time and Warp refuses it.
    if (m_nowWp < 0 || m_nowWp >= static_cast<std::int32_t>(warpPoints.size()))
        m_nowWp = 0;
    // The list shows where the player now is, so a pick from it after a few
    // F4 warps starts from the right name.
    if (UiDropdown* list = dropdown.get())
        list->setValueWithoutNotify(m_nowWp);
    Warp(m_nowWp);
    // Moves on even when Warp refused an unset point, so one gap in the list cannot hold up the
    // sequence.
    ++m_nowWp;
}

void DebugManager::IncreaseSpawnCount() { changeSpawnCount(1); }

void DebugManager::DecreaseSpawnCount() { changeSpawnCount(-1); }

void DebugManager::InitSpawnConfig()
{
    // Taken by reference, so what is read from the spawner stays in the stored entry for later
    // changes.
    for (SpawnConfig& config : spawnConfigs) {
        config.ReadFromSpawner();
        showSpawnCount(config);
    }
}

void DebugManager::changeSpawnCount(std::int32_t delta)
{
    for (SpawnConfig& config : spawnConfigs) {
        config.ChangeMaxSpawnCount(delta);
        showSpawnCount(config);
    }
    // The event carries the last entry's count only; the check is needed because back() on an
    // empty vector is undefined.
    if (!spawnConfigs.empty())
        GameplayTrace::event(scene(), GameplayEvents::kSpawnCount).integer("count", spawnConfigs.back().maxspawnCount);
}

// The text ends up with the last config's value.
void DebugManager::showSpawnCount(const SpawnConfig& config)
{
    UiText* text = m_textSpawnCount.get();
    Spawner* spawner = config.spawner.get();
    // The number comes from the spawner itself rather than from the entry's own copy, and an entry
    // without a spawner leaves the text as it was.
    if (text && spawner)
        text->setText(std::to_string(spawner->maxSpawnCount));
}

TimedRoutine DebugManager::SettlePuppet()
{
    // Each wait comes before its change, so the first switch falls 0.2 s after the warp and the
    // last at about 0.8 s. The sequence must end on Active, or the puppet would be left kinematic.
    for (PuppetMode mode : {PuppetMode::Kinematic, PuppetMode::Active, PuppetMode::Kinematic, PuppetMode::Active}) {
        co_await waitRealtime(kSettleStepSeconds);
        setPuppetMode(mode);
    }
}

} // namespace torvel
