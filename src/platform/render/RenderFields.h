#pragma once
// How designer fields of the render value types are read from scene data.
// Include it where a component registers a Material or MinMaxCurve field.
//   material: "Name" (a library material) or {"shader", "colors", "floats", "textures"}
//   curve:    2.5, {"min": 1, "max": 2}, {"curve": [[0, 1], [1, 3]], "multiplier": 2}
//             or {"curveMin": [...], "curveMax": [...], "multiplier": 1}
#include "platform/render/Material.h"
#include "platform/render/MinMaxCurve.h"
#include "platform/scene/FieldCodec.h"

namespace torvel {

void loadMaterialField(const nlohmann::json& j, Material& out, LoadContext& ctx);
void loadCurveField(const nlohmann::json& j, MinMaxCurve& out, LoadContext& ctx);

template <>
struct FieldCodec<Material> : FieldCodecBase<Material> {
    static const char* kind() { return "a material name or object"; }
    static void load(const nlohmann::json& j, Material& out, LoadContext& ctx) { loadMaterialField(j, out, ctx); }
};

template <>
struct FieldCodec<MinMaxCurve> : FieldCodecBase<MinMaxCurve> {
    static const char* kind() { return "a number or a curve"; }
    static void load(const nlohmann::json& j, MinMaxCurve& out, LoadContext& ctx) { loadCurveField(j, out, ctx); }
};

} // namespace torvel
