/*
 * Lays one sampled pose over another in place, bone by bone, with both masks deciding how each
 * bone is combined.
 */
#include "platform/anim/Pose.h"

namespace torvel {

void blendPose(Pose& base, const Pose& over, float weight)
{
    if (weight <= 0.0f)
        return;
    const bool whole = weight >= 1.0f;
    for (int b = 0; b < kHumanBoneCount; ++b) {
        if (!over.has(b))
            continue;
        const auto i = static_cast<std::size_t>(b);
        // A bone that base lacks has nothing to blend from, so it takes over's rotation whole even
        // at weight 0.3.
        if (whole || !base.has(b))
            base.set(b, over.rotations[i]);
        else
            base.set(b, glm::slerp(base.rotations[i], over.rotations[i], weight));
    }
    if (over.hasHipsOffset) {
        base.hipsOffset = (whole || !base.hasHipsOffset) ? over.hipsOffset : glm::mix(base.hipsOffset, over.hipsOffset, weight);
        base.hasHipsOffset = true;
    }
}

} // namespace torvel
