#pragma once
// Designer fields that hold physics layers, read by the names of the scene's
// layer table: a layer mask as a list of names (["Person", "Prop"]) and a single
// layer as one name ("PersonPuppet"). Whole numbers are still taken (bit n for
// layer n, or the layer's index), so saved overrides and -1 for "every layer"
// keep loading. A name the table does not hold fails the load instead of adding
// nothing: a misspelt layer would otherwise switch a collision or a sight off
// without a word. Registered through ComponentType::layerMaskField and
// ::layerField.
#include "platform/scene/FieldCodec.h"
#include "platform/scene/LoadContext.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <type_traits>

namespace torvel {

// The index of a named layer, failing the load for a name the scene's table lacks.
int layerByName(const nlohmann::json& name, LoadContext& ctx);

template <class T>
struct LayerMaskCodec : FieldCodecBase<T> {
    static_assert(std::is_integral_v<T> && sizeof(T) == 4);
    static const char* kind() { return "a list of layer names"; }
    static void load(const nlohmann::json& j, T& out, LoadContext& ctx)
    {
        if (j.is_number_integer()) {
            FieldCodec<T>::load(j, out, ctx);
            return;
        }
        ctx.expect(j.is_array(), "expected a list of layer names, got " + std::string(j.type_name()));
        std::uint32_t bits = 0;
        for (const nlohmann::json& name : j)
            bits |= 1u << static_cast<unsigned>(layerByName(name, ctx));
        out = static_cast<T>(bits);
    }
};

template <class T>
struct LayerIndexCodec : FieldCodecBase<T> {
    static_assert(std::is_integral_v<T>);
    static const char* kind() { return "a layer name"; }
    static void load(const nlohmann::json& j, T& out, LoadContext& ctx)
    {
        if (j.is_number_integer()) {
            FieldCodec<T>::load(j, out, ctx);
            return;
        }
        out = static_cast<T>(layerByName(j, ctx));
    }
};

} // namespace torvel
