#pragma once
// The body part a limb is (DAMAGETYPE) and how a character dies of
// dismemberment (DEATHTYPE); both registered for scene data and messages.
#include "platform/core/Value.h"

#include <cstdint>

namespace torvel {

enum class DAMAGETYPE : std::int32_t { LEG = 0, ARM = 1, HAND = 2, FOOT = 3, THIGH = 4, BODY = 5, HEAD = 6, CRITICAL = 7 };

enum class DEATHTYPE : std::int32_t { RAGDOLL = 0, ANIMATION = 1, CUSTOM = 2 };

namespace DismemberTypes {

inline constexpr const char* kDamageTypeName = "DAMAGETYPE";

// Losing such a part takes away walking.
inline bool IsWalkingPart(DAMAGETYPE part)
{
    return part == DAMAGETYPE::LEG || part == DAMAGETYPE::FOOT || part == DAMAGETYPE::THIGH;
}

// English name of the part, as scene data writes it ("THIGH").
const char* NameOf(DAMAGETYPE part);

inline Value ToValue(DAMAGETYPE part) { return Value(EnumValue{kDamageTypeName, static_cast<int>(part)}); }

} // namespace DismemberTypes

} // namespace torvel
