#pragma once
// How the spawner's plain records are read from scene data:
//   levels:     [{"needScore": 500, "spawnCount": 4}, ...]
//   namesMan:   [{"nameJpn": "...", "nameEng": "..."}, ...]
#include "game/people/RecordReader.h"
#include "game/people/Spawner.h"

namespace torvel {

template <>
struct FieldCodec<Spawner::level> : FieldCodecBase<Spawner::level> {
    static const char* kind() { return "a level {needScore, spawnCount}"; }
    static void load(const nlohmann::json& j, Spawner::level& out, LoadContext& ctx)
    {
        RecordReader(j, ctx).read("needScore", out.needScore).read("spawnCount", out.spawnCount).finish();
    }
};

template <>
struct FieldCodec<Spawner::Name> : FieldCodecBase<Spawner::Name> {
    static const char* kind() { return "a name {nameJpn, nameEng}"; }
    static void load(const nlohmann::json& j, Spawner::Name& out, LoadContext& ctx)
    {
        RecordReader(j, ctx).read("nameJpn", out.nameJpn).read("nameEng", out.nameEng).finish();
    }
};

} // namespace torvel
