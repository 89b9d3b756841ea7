#pragma once
// Local rotations of the humanoid bones (rest pose = identity) and the offset of
// the hips from their rest position, as sampled from clips and blended between
// states and layers. A mask tells which bones a sample actually sets, so that a
// layer animating only the arms leaves the legs to the layers below.
#include "platform/anim/HumanBodyBones.h"
#include "platform/core/Math.h"

#include <array>
#include <cstdint>

namespace torvel {

struct Pose {
    std::array<Quat, kHumanBoneCount> rotations{};
    std::uint32_t mask = 0;
    Vec3 hipsOffset{0.0f};
    bool hasHipsOffset = false;

    bool has(int bone) const { return (mask >> bone) & 1u; }
    void set(int bone, const Quat& rotation)
    {
        rotations[static_cast<std::size_t>(bone)] = rotation;
        mask |= 1u << bone;
    }
    void clear()
    {
        mask = 0;
        hasHipsOffset = false;
        hipsOffset = Vec3(0.0f);
    }
    static Pose rest()
    {
        Pose p;
        p.rotations.fill(kIdentityRotation);
        p.mask = (1u << kHumanBoneCount) - 1u;
        p.hasHipsOffset = true;
        return p;
    }
};

// Moves the bones that `over` sets toward it by weight (0 keeps `base`, 1 takes
// `over`); bones that `over` does not set keep their value in `base`.
void blendPose(Pose& base, const Pose& over, float weight);

} // namespace torvel
