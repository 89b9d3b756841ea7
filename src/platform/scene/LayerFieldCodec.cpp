/*
 * Turns a layer name from data into its index in the scene's table, failing the load when
 * layerIndex gives a negative number.
 */
#include "platform/scene/LayerFieldCodec.h"

#include "platform/scene/Scene.h"

namespace torvel {

int layerByName(const nlohmann::json& name, LoadContext& ctx)
{
    ctx.expect(name.is_string(), "expected a layer name, got " + std::string(name.type_name()));
    const int index = ctx.scene().layerIndex(name.get<std::string>());
    ctx.expect(index >= 0, "no layer named \"" + name.get<std::string>() + "\" in the scene's layer table");
    return index;
}

} // namespace torvel
