#pragma once
// How one state plays its motions for a parameter set: which clips and with
// which weights (a blend along a float parameter), the length of one cycle,
// the rate of its normalized time, and the clip time of a normalized time.
#include "platform/anim/AnimatorParameters.h"

#include <array>

namespace torvel {

struct WeightedMotion {
    const AnimationClip* clip = nullptr;
    float weight = 0.0f;
};

struct MotionMix {
    std::array<WeightedMotion, 2> parts{};
    int count = 0;
    const AnimationClip* heaviest() const { return count == 2 && parts[1].weight > parts[0].weight ? parts[1].clip : parts[0].clip; }
    float length() const;
};

MotionMix mixOf(const StateDef& state, const AnimatorParameters& params);
float stateSpeed(const StateDef& state, const AnimatorParameters& params);
// Seconds into a clip of a normalized state time: wrapped when looping, held at the end otherwise.
float clipSeconds(const AnimationClip& clip, float normalized, bool loop);

} // namespace torvel
