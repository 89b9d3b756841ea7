#pragma once
// Which bones of the humanoid skeleton get a physical muscle, what share of the
// puppet's mass each carries and how far its joint bends from the rest pose.
// Neck, hands and feet ride on their parent muscle: tiny bodies on short joints
// are what makes a ragdoll jitter, and the prop slot sits on the lower arm.
#include "platform/anim/HumanBodyBones.h"

#include <span>

namespace torvel {

struct MuscleDef {
    HumanBodyBones bone;
    float massShare;  // of the puppet's total mass; the shares add up to 1
    // Joint limits in degrees about the bone's own axes, measured from the rest
    // pose: x bends (knees, elbows) one way, y and z either way. Every span is
    // at least ±9 degrees, narrower ones never settle.
    float lowX;
    float highX;
    float limitY;
    float limitZ;
};

// Parents before children, so a walk in this order can link each muscle to
// the nearest muscle above it.
std::span<const MuscleDef> muscleLayout();

} // namespace torvel
