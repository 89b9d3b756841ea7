/*
 * Checks JSON values before they are narrowed to a field's C++ type, so that a bad value fails the
 * load and is not stored altered. The number codecs call in with their own limits; loadFloats and
 * loadEnumValue build on the same two number checks.
 */
#include "platform/scene/FieldCodec.h"

#include <cmath>

namespace torvel {

std::int64_t loadWholeNumber(const nlohmann::json& j, std::int64_t lowest, std::uint64_t highest, LoadContext& ctx)
{
    ctx.expect(j.is_number_integer(), "expected a whole number, got " + std::string(j.type_name()));
    // Unsigned values are compared as unsigned, since one above the int64 maximum would read as
    // negative. A negative is tested against lowest alone, because cast to unsigned even -5 would
    // become a huge number.
    const bool fits = j.is_number_unsigned() ? j.get<std::uint64_t>() <= highest
                                             : j.get<std::int64_t>() >= lowest
                                                   && (j.get<std::int64_t>() < 0
                                                       || static_cast<std::uint64_t>(j.get<std::int64_t>()) <= highest);
    ctx.expect(fits, "the number " + j.dump() + " is out of range");
    // An unsigned value above the int64 maximum wraps to a negative here, and the caller's cast to
    // std::uint64_t restores it: 2^64 - 1 passes through as -1.
    return j.is_number_unsigned() ? static_cast<std::int64_t>(j.get<std::uint64_t>()) : j.get<std::int64_t>();
}

double loadFiniteNumber(const nlohmann::json& j, double limit, LoadContext& ctx)
{
    ctx.expect(j.is_number(), "expected a number, got " + std::string(j.type_name()));
    const double value = j.get<double>();
    ctx.expect(std::isfinite(value) && std::fabs(value) <= limit, "the number " + j.dump() + " is out of range");
    return value;
}

void loadFloats(const nlohmann::json& j, float* out, std::size_t count, LoadContext& ctx)
{
    const std::string shape = "expected a list of " + std::to_string(count) + " numbers";
    ctx.expect(j.is_array() && j.size() == count, shape + ", got " + j.dump());
    for (std::size_t i = 0; i < count; ++i) {
        ctx.expect(j[i].is_number(), shape + ", got " + j.dump());
        out[i] = static_cast<float>(loadFiniteNumber(j[i], std::numeric_limits<float>::max(), ctx));
    }
}

int loadEnumValue(const nlohmann::json& j, std::type_index type, LoadContext& ctx)
{
    const TypeRegistry& registry = TypeRegistry::instance();
    // A whole number is taken as the enum's value without looking for a name that matches it.
    if (j.is_number_integer())
        return static_cast<int>(loadWholeNumber(j, std::numeric_limits<int>::lowest(),
                                                static_cast<std::uint64_t>(std::numeric_limits<int>::max()), ctx));
    ctx.expect(j.is_string(), "expected a value name of " + registry.enumName(type));
    auto value = registry.enumValue(type, j.get<std::string>());
    if (!value)
        ctx.fail("\"" + j.get<std::string>() + "\" is not a value of " + registry.enumName(type));
    return *value;
}

} // namespace torvel
