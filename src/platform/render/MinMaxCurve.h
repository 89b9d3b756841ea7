#pragma once
// A particle setting that is a constant, a random pick between two constants,
// a curve over the cycle, or a random pick between two curves. The upper
// constant doubles as the single constant and the upper curve as the single
// curve, so "the largest constant" reads the same field in both modes.
#include "platform/render/ValueCurve.h"

namespace torvel {

enum class CurveMode { Constant, Curve, TwoCurves, TwoConstants };

struct MinMaxCurve {
    CurveMode mode = CurveMode::Constant;
    float constantMin = 0.0f;
    float constantMax = 0.0f;
    float curveMultiplier = 1.0f;
    ValueCurve curveMin;
    ValueCurve curveMax;

    MinMaxCurve() = default;
    MinMaxCurve(float constant) : constantMax(constant) {}  // implicit: a plain number is a constant
    static MinMaxCurve between(float low, float high);
    static MinMaxCurve curve(ValueCurve curve, float multiplier);
    static MinMaxCurve betweenCurves(ValueCurve low, ValueCurve high, float multiplier);

    float constant() const { return constantMax; }
    // cycleTime is the normalised time in the cycle (0 to 1); pick chooses
    // between the lower (0) and the upper (1) bound.
    float evaluate(float cycleTime, float pick) const;
};

} // namespace torvel
