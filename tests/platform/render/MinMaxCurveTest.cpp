/*
 * Evaluates constant and curve values directly, then reads the same kinds of value from scene
 * JSON. The direct tests call evaluate() with a time and a pick between the lower and upper bound.
 * The loading tests send their JSON through loadLifetime(), which builds a one-object scene and
 * returns the field the loader filled in, so they take the same path as a scene document.
 */
#include "platform/render/MinMaxCurve.h"

#include "platform/render/ParticleEffect.h"
#include "platform/scene/LoadError.h"
#include "platform/scene/SceneLoader.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

TEST(ValueCurveTest, InterpolatesBetweenKeysAndHoldsTheEnds)
{
    // Once sorted, the keys run from 1 at time 0 to 3 at time 1, so time 0.5 gives 1 + 0.5 * 2 =
    // 2.
    const ValueCurve curve({{1.0f, 3.0f}, {0.0f, 1.0f}});  // given out of order
    EXPECT_FLOAT_EQ(curve.evaluate(-1.0f), 1.0f);
    EXPECT_FLOAT_EQ(curve.evaluate(0.5f), 2.0f);
    EXPECT_FLOAT_EQ(curve.evaluate(2.0f), 3.0f);
    // A curve with no keys evaluates to 0.
    EXPECT_FLOAT_EQ(ValueCurve().evaluate(0.5f), 0.0f);
}

TEST(MinMaxCurveTest, EachModeEvaluates)
{
    const ValueCurve low({{0.0f, 0.0f}, {1.0f, 1.0f}});
    const ValueCurve high({{0.0f, 2.0f}, {1.0f, 4.0f}});
    struct Case {
        const char* name;
        MinMaxCurve curve;
        float time;
        float pick;
        float expected;
    };
    // Between 1 and 3, a pick of 0.25 gives 1.5. The single curve is 3 at time 0.5 and doubles to
    // 6. The curve pair gives 1 and 4 at time 1, and halfway is 2.5.
    const std::vector<Case> cases{
        {"constant ignores time and pick", MinMaxCurve(2.5f), 0.7f, 0.3f, 2.5f},
        {"two constants pick between", MinMaxCurve::between(1.0f, 3.0f), 0.0f, 0.25f, 1.5f},
        {"curve times multiplier", MinMaxCurve::curve(high, 2.0f), 0.5f, 0.9f, 6.0f},
        {"two curves pick between", MinMaxCurve::betweenCurves(low, high, 1.0f), 1.0f, 0.5f, 2.5f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.curve.evaluate(c.time, c.pick), c.expected) << c.name;
}

TEST(MinMaxCurveTest, UpperConstantIsTheConstantInBothConstantModes)
{
    EXPECT_FLOAT_EQ(MinMaxCurve(2.0f).constantMax, 2.0f);
    EXPECT_FLOAT_EQ(MinMaxCurve::between(1.0f, 5.0f).constantMax, 5.0f);
}

// Returns a copy, because the effect holding the field dies with the local scene.
MinMaxCurve loadLifetime(const nlohmann::json& lifetime)
{
    Scene scene;
    nlohmann::json doc = {
        {"objects",
         {{{"name", "Fx"}, {"components", {{{"type", "ParticleEffect"}, {"fields", {{"startLifetime", lifetime}}}}}}}}}};
    SceneLoader(".").loadInto(scene, doc, "test.json");
    return scene.find("Fx")->getComponent<ParticleEffect>()->startLifetime;
}

TEST(CurveFieldTest, EveryFormLoads)
{
    // The last case names no multiplier and still ends at 5, so a missing one counts as 1.
    const struct {
        nlohmann::json data;
        CurveMode mode;
        float atEnd;  // evaluated at time 1, upper pick
    } cases[] = {
        {2.0, CurveMode::Constant, 2.0f},
        {{{"min", 1}, {"max", 3}}, CurveMode::TwoConstants, 3.0f},
        {{{"curve", {{0, 1}, {1, 3}}}, {"multiplier", 2}}, CurveMode::Curve, 6.0f},
        {{{"curveMin", {{0, 0}}}, {"curveMax", {{0, 1}, {1, 5}}}}, CurveMode::TwoCurves, 5.0f},
    };
    for (const auto& c : cases) {
        const MinMaxCurve curve = loadLifetime(c.data);
        EXPECT_EQ(curve.mode, c.mode) << c.data.dump();
        EXPECT_FLOAT_EQ(curve.evaluate(1.0f, 1.0f), c.atEnd) << c.data.dump();
    }
}

TEST(CurveFieldTest, MalformedCurveIsALoadError)
{
    for (const nlohmann::json& bad : {nlohmann::json{{"curve", {{0, 1, 2}}}}, nlohmann::json("long"),
                                      nlohmann::json{{"min", 1}}})
        EXPECT_THROW(loadLifetime(bad), LoadError) << bad.dump();
}

} // namespace
} // namespace torvel
