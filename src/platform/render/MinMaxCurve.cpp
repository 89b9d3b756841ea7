/*
 * Builds the ranged and curve forms of a particle setting and turns any form into one float. Each
 * factory fills only the fields that evaluate reads for its mode, so the two must change together.
 */
#include "platform/render/MinMaxCurve.h"

#include <glm/glm.hpp>

namespace torvel {

MinMaxCurve MinMaxCurve::between(float low, float high)
{
    MinMaxCurve c;
    c.mode = CurveMode::TwoConstants;
    c.constantMin = low;
    c.constantMax = high;
    return c;
}

MinMaxCurve MinMaxCurve::curve(ValueCurve curve, float multiplier)
{
    MinMaxCurve c;
    c.mode = CurveMode::Curve;
    c.curveMax = std::move(curve);
    c.curveMultiplier = multiplier;
    return c;
}

MinMaxCurve MinMaxCurve::betweenCurves(ValueCurve low, ValueCurve high, float multiplier)
{
    MinMaxCurve c;
    c.mode = CurveMode::TwoCurves;
    c.curveMin = std::move(low);
    c.curveMax = std::move(high);
    c.curveMultiplier = multiplier;
    return c;
}

float MinMaxCurve::evaluate(float cycleTime, float pick) const
{
    switch (mode) {
    case CurveMode::Constant:
        return constantMax;
    case CurveMode::TwoConstants:
        // Bounds 2 and 6 with a pick of 0.25 give 2 + 0.25 * 4 = 3.
        return glm::mix(constantMin, constantMax, pick);
    case CurveMode::Curve:
        return curveMax.evaluate(cycleTime) * curveMultiplier;
    case CurveMode::TwoCurves:
        // The multiplier scales the blend: 1 and 3, pick 0.5, multiplier 2 give 4.
        return glm::mix(curveMin.evaluate(cycleTime), curveMax.evaluate(cycleTime), pick) * curveMultiplier;
    }
    return 0.0f;
}

} // namespace torvel
