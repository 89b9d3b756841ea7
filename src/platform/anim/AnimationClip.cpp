/*
 * Samples keyframe tracks at a moment of a clip. Both samplers clamp the time to the clip, let
 * bracket find the key and the fraction toward the next, and interpolate: slerp for rotations,
 * linear for positions and yaw.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>

namespace torvel {
namespace {

// Index of the last key at or before t and the fraction toward the next one.
template <class Key>
std::pair<std::size_t, float> bracket(const std::vector<Key>& keys, float t)
{
    // Finds the first key later than t. With keys at 0, 0.5 and 1 and t = 0.6 that is key 2, so
    // the result is index 1 and fraction 0.2.
    auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
    if (next == keys.begin())
        return {0, 0.0f};
    // Past the last key the fraction is 0, which keeps callers from reading keys[i + 1] beyond the
    // end.
    if (next == keys.end())
        return {keys.size() - 1, 0.0f};
    const std::size_t i = static_cast<std::size_t>(next - keys.begin()) - 1;
    const float span = keys[i + 1].time - keys[i].time;
    return {i, span > 0.0f ? (t - keys[i].time) / span : 0.0f};
}

} // namespace

void AnimationClip::sample(float seconds, Pose& out) const
{
    const float t = std::clamp(seconds, 0.0f, length);
    for (const BoneTrack& track : tracks) {
        // bracket would answer index 0 for an empty list, so empty tracks must be skipped before
        // indexing.
        if (track.keys.empty())
            continue;
        auto [i, f] = bracket(track.keys, t);
        const Quat& a = track.keys[i].rotation;
        out.set(track.bone, f > 0.0f ? glm::slerp(a, track.keys[i + 1].rotation, f) : a);
    }
    if (!hips.empty()) {
        auto [i, f] = bracket(hips, t);
        out.hipsOffset = f > 0.0f ? glm::mix(hips[i].position, hips[i + 1].position, f) : hips[i].position;
        out.hasHipsOffset = true;
    }
}

RootSample AnimationClip::sampleRoot(float seconds) const
{
    if (root.empty())
        return {};
    auto [i, f] = bracket(root, std::clamp(seconds, 0.0f, length));
    if (f <= 0.0f)
        return {root[i].position, root[i].yawDegrees};
    // Yaw is blended as a plain number, without wrapping: halfway between 350 and 370 is 360, but
    // halfway between 350 and 10 is 180.
    return {glm::mix(root[i].position, root[i + 1].position, f),
            root[i].yawDegrees + (root[i + 1].yawDegrees - root[i].yawDegrees) * f};
}

} // namespace torvel
