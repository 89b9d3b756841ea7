#pragma once
// Yaw and pitch of a rotation as a designer reads them off an object: degrees
// from 0 to 360, yaw about world up applied outside pitch about the right axis.
#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>

namespace torvel {

inline float wrapDegrees360(float degrees)
{
    float wrapped = std::fmod(degrees, 360.0f);
    return wrapped < 0.0f ? wrapped + 360.0f : wrapped;
}

// (yaw, pitch); a positive pitch looks down.
inline Vec2 yawPitchDegrees360(const Quat& rotation)
{
    const Vec3 forward = rotation * Vec3(0, 0, 1);
    const float yaw = glm::degrees(std::atan2(forward.x, forward.z));
    const float pitch = glm::degrees(std::asin(std::clamp(-forward.y, -1.0f, 1.0f)));
    return {wrapDegrees360(yaw), wrapDegrees360(pitch)};
}

} // namespace torvel
