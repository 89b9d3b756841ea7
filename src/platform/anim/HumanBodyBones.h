#pragma once
// The bones of the one humanoid skeleton that the player and every townsperson
// share. Clips, rigs and game code name bones by these values; data files use
// the value names ("LeftUpperArm"), which are also the bone objects' names.
#include <array>
#include <optional>
#include <string_view>

namespace torvel {

enum class HumanBodyBones {
    Hips,
    Spine,
    Chest,
    Neck,
    Head,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightUpperArm,
    RightLowerArm,
    RightHand,
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
    LastBone
};

inline constexpr int kHumanBoneCount = static_cast<int>(HumanBodyBones::LastBone);

std::string_view boneName(HumanBodyBones bone);
std::optional<HumanBodyBones> boneFromName(std::string_view name);

inline int boneIndex(HumanBodyBones bone) { return static_cast<int>(bone); }

} // namespace torvel
