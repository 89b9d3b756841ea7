#pragma once
// A tween of one scene object's local scale, local rotation or local position
// over a time, shaped by an ease curve, looped or not, with an optional
// completion callback. Build one with scale, rotateAroundLocal or moveLocalBy,
// set its ease, loop and callback, then start() it: the scene's TweenService
// moves it on in the animation stage of every later frame, by game time.
//
// - The start value is read at start(); a scale goes to an absolute value, a
//   turn (degrees about an axis of the object's own) and a move (an offset in
//   the parent's space) are relative to it.
// - A round lasts `seconds`. TweenLoop::None ends after one round; Repeat and
//   PingPong go on for the given number of rounds, or for ever (kForever).
// - The completion callback runs once, in the frame the last round ends, after
//   the tween has left the service (so it may start another tween on the same
//   object). A tween that runs for ever never calls it; nor does stop().
// - While its object is hidden a tween waits; once the object is removed the
//   tween ends without its callback.
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/tween/TweenEase.h"
#include "platform/tween/TweenHandle.h"
#include "platform/tween/TweenLoop.h"

#include <functional>

namespace torvel {

class SceneObject;

class ValueTween {
public:
    static constexpr int kForever = -1;
    enum class Kind { Scale, Rotate, Move };

    static ValueTween scale(SceneObject& target, const Vec3& to, float seconds);
    static ValueTween rotateAroundLocal(SceneObject& target, const Vec3& axis, float degrees, float seconds);
    static ValueTween moveLocalBy(SceneObject& target, const Vec3& offset, float seconds);

    ValueTween& ease(TweenEase curve);
    ValueTween& loop(TweenLoop kind, int rounds = kForever);
    ValueTween& onComplete(std::function<void()> callback);

    // Hands a copy to the target's scene; an empty handle when the target is gone.
    TweenHandle start() const;

    Kind kind() const { return m_kind; }
    const Ref<SceneObject>& target() const { return m_target; }
    bool isStopped() const { return m_stopped; }
    void stop() { m_stopped = true; }

    // The service's step: moves on by `deltaTime` and applies the value.
    // True once the last round is over.
    bool advance(float deltaTime);
    void complete() const;

private:
    ValueTween(SceneObject& target, Kind kind, const Vec3& value, float seconds);

    void readStart();
    void apply(float share) const;
    // True when the tween has ended.
    bool endRound();

    Ref<SceneObject> m_target;
    Kind m_kind;
    Vec3 m_value;  // scale: the end value; turn: the axis; move: the offset
    float m_degrees = 0.0f;
    float m_seconds;
    TweenEase m_ease = TweenEase::Linear;
    TweenLoop m_loop = TweenLoop::None;
    int m_rounds = 1;
    std::function<void()> m_onComplete;

    Vec3 m_startVector{0.0f};
    Quat m_startRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float m_elapsed = 0.0f;
    int m_roundsDone = 0;
    bool m_backwards = false;
    bool m_stopped = false;
};

} // namespace torvel
