/*
 * Works out what a state plays for the current parameters. mixOf picks one clip, or the two
 * neighbours around the blend value, and MotionMix::length averages their lengths by weight.
 * stateSpeed and clipSeconds give the rate and the position within a clip.
 */
#include "platform/anim/StateMotion.h"

#include <algorithm>
#include <cmath>

namespace torvel {

float MotionMix::length() const
{
    float total = 0.0f;
    for (int i = 0; i < count; ++i)
        total += parts[static_cast<std::size_t>(i)].clip->length * parts[static_cast<std::size_t>(i)].weight;
    return total;
}

MotionMix mixOf(const StateDef& state, const AnimatorParameters& params)
{
    MotionMix mix;
    const auto& m = state.motions;
    if (m.empty())
        return mix;  // a state built in code without clips: nothing to play or pose
    if (m.size() == 1 || state.blendParameter < 0) {
        mix.parts[0] = {m.front().clip.get(), 1.0f};
        mix.count = 1;
        return mix;
    }
    const float v = params.number(state.blendParameter);
    // Beyond the end thresholds one clip plays alone. This also keeps the search below in range,
    // since v is then under the last threshold.
    if (v <= m.front().threshold || v >= m.back().threshold) {
        mix.parts[0] = {(v <= m.front().threshold ? m.front() : m.back()).clip.get(), 1.0f};
        mix.count = 1;
        return mix;
    }
    std::size_t i = 0;
    while (m[i + 1].threshold < v)
        ++i;
    // With thresholds 0, 2 and 6 and v = 3, i is 1 and f is 0.25, giving weights 0.75 and 0.25.
    const float span = m[i + 1].threshold - m[i].threshold;
    const float f = span > 0.0f ? (v - m[i].threshold) / span : 0.0f;
    mix.parts[0] = {m[i].clip.get(), 1.0f - f};
    mix.parts[1] = {m[i + 1].clip.get(), f};
    mix.count = 2;
    return mix;
}

float stateSpeed(const StateDef& state, const AnimatorParameters& params)
{
    return state.speed * (state.speedParameter >= 0 ? params.number(state.speedParameter) : 1.0f);
}

float clipSeconds(const AnimationClip& clip, float normalized, bool loop)
{
    // Looping, 2.25 becomes 0.25 and -0.25 becomes 0.75; otherwise they clamp to 1 and 0.
    const float n = loop ? normalized - std::floor(normalized) : std::clamp(normalized, 0.0f, 1.0f);
    return n * clip.length;
}

} // namespace torvel
