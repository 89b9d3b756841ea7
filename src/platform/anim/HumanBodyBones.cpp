/*
 * Maps bones to their names and back through one table, and registers the same names as enum
 * values at program start.
 */
#include "platform/anim/HumanBodyBones.h"

#include "platform/scene/ComponentType.h"

namespace torvel {
namespace {

// The order must match HumanBodyBones, since a bone's value is its position here: LeftHand is 7. A
// name too few would still compile and leave the last entry empty.
constexpr std::array<std::string_view, kHumanBoneCount> kNames{
    "Hips",         "Spine",        "Chest",         "Neck",         "Head",         "LeftUpperArm",
    "LeftLowerArm", "LeftHand",     "RightUpperArm", "RightLowerArm", "RightHand",   "LeftUpperLeg",
    "LeftLowerLeg", "LeftFoot",     "RightUpperLeg", "RightLowerLeg", "RightFoot"};

std::vector<std::pair<std::string, int>> enumValues()
{
    std::vector<std::pair<std::string, int>> values;
    for (int i = 0; i < kHumanBoneCount; ++i)
        values.emplace_back(std::string(kNames[static_cast<std::size_t>(i)]), i);
    return values;
}

const bool registeredHumanBodyBones = [] {
    registerEnum<HumanBodyBones>("HumanBodyBones", enumValues());
    return true;
}();

} // namespace

// LastBone and values outside the range give an empty view.
std::string_view boneName(HumanBodyBones bone)
{
    const int i = boneIndex(bone);
    return i >= 0 && i < kHumanBoneCount ? kNames[static_cast<std::size_t>(i)] : std::string_view{};
}

// The match is exact, including upper and lower case.
std::optional<HumanBodyBones> boneFromName(std::string_view name)
{
    for (int i = 0; i < kHumanBoneCount; ++i)
        if (kNames[static_cast<std::size_t>(i)] == name)
            return static_cast<HumanBodyBones>(i);
    return std::nullopt;
}

} // namespace torvel
