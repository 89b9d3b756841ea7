#pragma once
// The debug panel's operations: warping the player to a warp point chosen in
// the drop-down (or to the next one in turn), and raising or lowering how many
// townspeople a set of spawners keeps, shown in a text. The panel's list and
// buttons are bound to the operations by the scene.
//
// A warp moves the player's root, body and ragdoll puppet, then flips the
// puppet between kinematic and active mode four times, 0.2 s of real time
// apart, so the physical copy settles at the new place instead of being
// flung back toward the old one.
//
// Warps and count changes are the "warp" and "spawnCount" events of the
// gameplay trace. Uses started; the settling is a TimedRoutine.
#include "game/people/SpawnConfig.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <vector>

namespace torvel {

class TimedRoutine;
class UiDropdown;
class UiText;

class DebugManager final : public Component {
public:
    std::vector<Ref<SceneObject>> warpPoints;
    Ref<UiDropdown> dropdown;
    std::vector<SpawnConfig> spawnConfigs;
    Ref<UiText> m_textSpawnCount;
    std::int32_t m_nowWp = 0;

    // To the point selected in the drop-down.
    void Warp();
    void Warp(int idx);
    void SequenceWarp();
    void IncreaseSpawnCount();
    void DecreaseSpawnCount();
    void InitSpawnConfig();

protected:
    void started() override;

private:
    void changeSpawnCount(std::int32_t delta);
    void showSpawnCount(const SpawnConfig& config);
    TimedRoutine SettlePuppet();
};

} // namespace torvel
