#pragma once
// A critically damped spring toward a target, stable for any frame step: the
// value eases in without overshoot, carrying its speed in `velocity` between
// calls.
namespace torvel {

float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);

} // namespace torvel
