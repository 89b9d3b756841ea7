#include "platform/scene/FieldCodec.h"

namespace torvel {

void loadFloats(const nlohmann::json& j, float* out, std::size_t count, LoadContext& ctx)
{
    const std::string shape = "expected a list of " + std::to_string(count) + " numbers";
    ctx.expect(j.is_array() && j.size() == count, shape + ", got " + j.dump());
    for (std::size_t i = 0; i < count; ++i) {
        ctx.expect(j[i].is_number(), shape + ", got " + j.dump());
        out[i] = j[i].get<float>();
    }
}

int loadEnumValue(const nlohmann::json& j, std::type_index type, LoadContext& ctx)
{
    const TypeRegistry& registry = TypeRegistry::instance();
    if (j.is_number_integer())
        return j.get<int>();
    ctx.expect(j.is_string(), "expected a value name of " + registry.enumName(type));
    auto value = registry.enumValue(type, j.get<std::string>());
    if (!value)
        ctx.fail("\"" + j.get<std::string>() + "\" is not a value of " + registry.enumName(type));
    return *value;
}

} // namespace torvel
