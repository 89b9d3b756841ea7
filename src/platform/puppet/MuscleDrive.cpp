/*
 * Computes the velocities that carry a body to its target in one step, then blends them with the
 * current ones by weight. It holds no state; the caller applies the results.
 */
#include "platform/puppet/MuscleDrive.h"

#include <algorithm>
#include <cmath>

namespace torvel {
namespace {

Vec3 clampLength(const Vec3& v, float maxLength)
{
    const float length = glm::length(v);
    return length > maxLength ? v * (maxLength / length) : v;
}

} // namespace

Vec3 MuscleDrive::pinVelocity(const Vec3& position, const Vec3& velocity, const Vec3& target, const Vec3& gravity,
                              float weight, float dt)
{
    if (weight <= 0.0f || dt <= 0.0f)
        return velocity;
    // A weight above 1 would overshoot the target.
    const float w = std::min(weight, 1.0f);
    // At a step of 0.02 s, a target 0.1 m away asks for 5 m/s; one 2 m away asks for 100 and is
    // held to 40.
    const Vec3 wanted = clampLength((target - position) / dt, kMaxPinSpeed);
    return velocity + (wanted - velocity) * w - gravity * (dt * w);
}

Vec3 MuscleDrive::muscleAngularVelocity(const Quat& rotation, const Vec3& angularVelocity, const Quat& target,
                                        float weight, float dt)
{
    if (weight <= 0.0f || dt <= 0.0f)
        return angularVelocity;
    const float w = std::min(weight, 1.0f);
    const Vec3 wanted = clampLength(rotationVector(rotation, target) / dt, kMaxTurnSpeed);
    return angularVelocity + (wanted - angularVelocity) * w;
}

Vec3 MuscleDrive::rotationVector(const Quat& from, const Quat& to)
{
    Quat delta = glm::normalize(to * glm::inverse(from));
    // A quaternion and its negative are the same rotation; a positive w picks the turn of at most
    // 180 degrees.
    if (delta.w < 0.0f)
        delta = -delta;
    const Vec3 axis(delta.x, delta.y, delta.z);
    const float sinHalf = glm::length(axis);
    // Avoids dividing by a near-zero length when the rotations already agree.
    if (sinHalf < 1e-7f)
        return Vec3(0.0f);
    const float angle = 2.0f * std::atan2(sinHalf, delta.w);
    return axis * (angle / sinHalf);
}

} // namespace torvel
