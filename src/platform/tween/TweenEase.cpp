/*
 * Computes the ease curves from three "in" shapes: the "out" form is the shape mirrored in both
 * time and value, and the "in-out" form joins two half-size copies.
 */
#include "platform/tween/TweenEase.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace torvel {
namespace {

float inOut(float t, float (*in)(float))
{
    // With quad, t = 0.25 gives 0.5² * 0.5 = 0.125, and t = 0.75 gives 1 - 0.125 = 0.875.
    return t < 0.5f ? in(2.0f * t) * 0.5f : 1.0f - in(2.0f - 2.0f * t) * 0.5f;
}

float quad(float t) { return t * t; }
float cubic(float t) { return t * t * t; }
float sine(float t) { return 1.0f - std::cos(t * std::numbers::pi_v<float> * 0.5f); }

} // namespace

float easeValue(TweenEase ease, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
    case TweenEase::Linear: return t;
    case TweenEase::InQuad: return quad(t);
    case TweenEase::OutQuad: return 1.0f - quad(1.0f - t);
    case TweenEase::InOutQuad: return inOut(t, quad);
    case TweenEase::InCubic: return cubic(t);
    case TweenEase::OutCubic: return 1.0f - cubic(1.0f - t);
    case TweenEase::InOutCubic: return inOut(t, cubic);
    case TweenEase::InSine: return sine(t);
    case TweenEase::OutSine: return 1.0f - sine(1.0f - t);
    case TweenEase::InOutSine: return inOut(t, sine);
    }
    // Reached only by a value outside the enumeration, which is eased linearly.
    return t;
}

} // namespace torvel
