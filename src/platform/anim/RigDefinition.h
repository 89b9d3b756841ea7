#pragma once
// The humanoid skeleton as data: each bone's parent and rest position, and the
// primitive that draws the body around it (there are no model files). The
// segment's material slot picks one of the rig component's colours, so
// townspeople differ in skin, hair and clothes on the same skeleton.
#include "platform/anim/HumanBodyBones.h"
#include "platform/core/Math.h"

#include <optional>
#include <string>
#include <vector>

namespace torvel {

struct SegmentDef {
    std::string shape = "box";  // "box", "capsule" or "sphere"
    Vec3 size{0.1f};
    Vec3 center{0.0f};  // from the bone's pivot to the middle of the segment
    std::string material = "skin";
};

struct RigBoneDef {
    HumanBodyBones bone = HumanBodyBones::Hips;
    std::optional<HumanBodyBones> parent;  // none: a child of the character object
    Vec3 position{0.0f};                   // rest position under the parent
    std::optional<SegmentDef> segment;
};

struct RigDefinition {
    std::string name;
    std::vector<RigBoneDef> bones;  // parents before children

    const RigBoneDef* bone(HumanBodyBones b) const
    {
        for (const RigBoneDef& d : bones)
            if (d.bone == b)
                return &d;
        return nullptr;
    }
};

} // namespace torvel
