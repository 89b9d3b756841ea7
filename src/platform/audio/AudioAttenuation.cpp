/*
 * Pure functions that turn distance and direction into a level and a left-right position.
 */
#include "platform/audio/AudioAttenuation.h"

#include <algorithm>

namespace torvel {
namespace {
constexpr float kMinDistance = 0.01f;  // a zero minDistance would make every source silent or infinite
}

// With edges 2 and 10, a source at 6 gets (10 - 6) / 8 = 0.5 linear or 2 / 6 = 0.33 inverse; at 20
// it gets 0 or 2 / 10 = 0.2.
float AudioAttenuation::distanceGain(AudioRolloff rolloff, float distance, float minDistance, float maxDistance)
{
    const float nearEdge = std::max(minDistance, kMinDistance);
    const float farEdge = std::max(maxDistance, nearEdge);
    if (distance <= nearEdge)
        return 1.0f;
    // Equal edges would divide by zero, so the sound simply cuts off there.
    if (rolloff == AudioRolloff::Linear)
        return farEdge > nearEdge ? std::clamp((farEdge - distance) / (farEdge - nearEdge), 0.0f, 1.0f) : 0.0f;
    return nearEdge / std::min(distance, farEdge);
}

float AudioAttenuation::gain(AudioRolloff rolloff, float spatialBlend, float distance, float minDistance,
                             float maxDistance)
{
    // A blend of 0.5 and a distance gain of 0.2 give 0.5 + 0.1 = 0.6.
    const float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
    return 1.0f - blend + blend * distanceGain(rolloff, distance, minDistance, maxDistance);
}

float AudioAttenuation::pan(float spatialBlend, const Vec3& offsetFromListener, const Vec3& listenerRight)
{
    const float length = glm::length(offsetFromListener);
    if (length < 1e-4f)
        return 0.0f;
    const float side = glm::dot(offsetFromListener / length, listenerRight);
    return std::clamp(spatialBlend, 0.0f, 1.0f) * std::clamp(side, -1.0f, 1.0f);
}

} // namespace torvel
