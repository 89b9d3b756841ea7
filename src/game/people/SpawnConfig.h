#pragma once
// A spawner paired with the maximum the debug tools show and change; raising
// or lowering it changes the spawner's maxSpawnCount with it. In scene data:
// {"spawner": "Path/To/Spawner", "maxspawnCount": 0}; include this header where
// a component registers a field of SpawnConfig.
#include "game/people/RecordReader.h"
#include "game/people/Spawner.h"
#include "platform/core/Ref.h"

#include <cstdint>

namespace torvel {

struct SpawnConfig {
    Ref<Spawner> spawner;
    std::int32_t maxspawnCount = 0;

    // Copies the spawner's current maximum; nothing without a spawner.
    void ReadFromSpawner();
    // Changes the maximum by delta, never below 0, and gives it to the spawner.
    void ChangeMaxSpawnCount(std::int32_t delta);
};

template <>
struct FieldCodec<SpawnConfig> {
    static const char* kind() { return "a spawn config {spawner, maxspawnCount}"; }
    static void load(const nlohmann::json& j, SpawnConfig& out, LoadContext& ctx)
    {
        RecordReader(j, ctx).read("spawner", out.spawner).read("maxspawnCount", out.maxspawnCount).finish();
    }
    static void copy(const SpawnConfig& from, SpawnConfig& to, const CloneMap& map)
    {
        FieldCodec<Ref<Spawner>>::copy(from.spawner, to.spawner, map);
        to.maxspawnCount = from.maxspawnCount;
    }
};

} // namespace torvel
