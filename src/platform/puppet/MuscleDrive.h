#pragma once
// The arithmetic of an active ragdoll's pull, kept apart from the components so
// it can be read and tested alone. A pin pulls a body's position toward its
// target, a muscle turns it toward its target rotation; both work on velocities
// for the coming step, blended by a weight from 0 (untouched) to 1 (arrives at
// the target by the end of the step).
#include "platform/core/Math.h"

namespace torvel {

struct MuscleDrive {
    // No pull asks for more than this (m/s): a target far away after a teleport
    // must not fling the body across the town in one step.
    static constexpr float kMaxPinSpeed = 40.0f;
    static constexpr float kMaxTurnSpeed = 60.0f;  // rad/s

    // The velocity after the pull. Gravity's share of the coming step is taken
    // back in proportion to the weight, so a fully pinned body does not sag.
    static Vec3 pinVelocity(const Vec3& position, const Vec3& velocity, const Vec3& target, const Vec3& gravity,
                            float weight, float dt);
    static Vec3 muscleAngularVelocity(const Quat& rotation, const Vec3& angularVelocity, const Quat& target,
                                      float weight, float dt);
    // The rotation that takes `from` to `to`, as an axis times the angle (rad),
    // the short way round.
    static Vec3 rotationVector(const Quat& from, const Quat& to);
};

} // namespace torvel
