/*
 * Registers the body part and death type enums at start-up and looks up the name of a part.
 */
#include "game/dismember/DismemberTypes.h"

#include "platform/scene/ComponentType.h"

#include <array>

namespace torvel {
namespace {

// Indexed by the DAMAGETYPE value, so the order must match the enum: THIGH is 4 in both.
constexpr std::array<const char*, 8> kDismemberTypesPartNames{"LEG",  "ARM",  "HAND", "FOOT",
                                                               "THIGH", "BODY", "HEAD", "CRITICAL"};

const bool registeredDismemberTypes = [] {
    std::vector<std::pair<std::string, int>> parts;
    for (std::size_t i = 0; i < kDismemberTypesPartNames.size(); ++i)
        parts.emplace_back(kDismemberTypesPartNames[i], static_cast<int>(i));
    registerEnum<DAMAGETYPE>(DismemberTypes::kDamageTypeName, parts);
    registerEnum<DEATHTYPE>("DEATHTYPE", {{"RAGDOLL", 0}, {"ANIMATION", 1}, {"CUSTOM", 2}});
    return true;
}();

} // namespace

const char* DismemberTypes::NameOf(DAMAGETYPE part)
{
    const auto i = static_cast<std::size_t>(part);
    // Values outside the table give an empty string; a negative one wraps to a huge index and is
    // caught too.
    return i < kDismemberTypesPartNames.size() ? kDismemberTypesPartNames[i] : "";
}

} // namespace torvel
