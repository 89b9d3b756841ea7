#include "platform/puppet/MuscleLayout.h"

#include <array>

namespace torvel {
namespace {

// The limits cover the reach of the character clips with some room, so a
// pinned puppet never has to fight its own joints.
constexpr std::array<MuscleDef, 12> kLayout{{
    {HumanBodyBones::Hips, 0.19f, 0, 0, 0, 0},
    {HumanBodyBones::Spine, 0.10f, -30, 60, 20, 20},
    {HumanBodyBones::Chest, 0.20f, -25, 35, 55, 20},
    {HumanBodyBones::Head, 0.08f, -40, 40, 50, 25},
    {HumanBodyBones::LeftUpperArm, 0.03f, -175, 60, 70, 85},
    {HumanBodyBones::LeftLowerArm, 0.025f, -140, 5, 10, 10},
    {HumanBodyBones::RightUpperArm, 0.03f, -175, 60, 70, 85},
    {HumanBodyBones::RightLowerArm, 0.025f, -140, 5, 10, 10},
    {HumanBodyBones::LeftUpperLeg, 0.10f, -125, 45, 30, 40},
    {HumanBodyBones::LeftLowerLeg, 0.06f, -5, 155, 10, 10},
    {HumanBodyBones::RightUpperLeg, 0.10f, -125, 45, 30, 40},
    {HumanBodyBones::RightLowerLeg, 0.06f, -5, 155, 10, 10},
}};

} // namespace

std::span<const MuscleDef> muscleLayout() { return kLayout; }

} // namespace torvel
