#pragma once
// The ease curves of a tween: each maps the share of a round's time that has
// passed (0 to 1) to the share of the change that is applied, 0 at 0 and 1 at 1.
namespace torvel {

enum class TweenEase {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
};

// `t` is clamped to 0..1 first.
float easeValue(TweenEase ease, float t);

} // namespace torvel
