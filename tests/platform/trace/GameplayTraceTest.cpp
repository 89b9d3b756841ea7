// The gameplay trace: the exact bytes of a line, the stamps it gets from its
// scene's clock, and that each scene writes to its own trace or to none.
#include "platform/trace/GameplayTrace.h"

#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>

namespace torvel {
namespace {

// Numbers get three rounded decimals, so 2.0006 becomes 2.001 and -0.0001 becomes 0.000 without a
// minus sign. JSON has no NaN or infinity, so both are written as null. Control characters are
// escaped, while the Japanese text passes through as it is.
TEST(TraceLine, WritesFixedDecimalsEscapedTextsAndFieldsInTheOrderGiven)
{
    TraceLine line(12, 0.24, "damage");
    line.text("victim", "Ta\"ro\\\n\x01");
    line.text("line", "こんにちは");
    line.number("amount", 1.0 / 3.0);
    line.number("rounded", 2.0006);
    line.number("tiny", -0.0001);
    // 1e30f is the nearest float to that value, which is why the expected text has digits other
    // than zeros.
    line.number("huge", 1e30f);
    line.number("nan", std::numeric_limits<double>::quiet_NaN());
    line.number("inf", -std::numeric_limits<double>::infinity());
    line.integer("money", -30);
    line.flag("guarded", true);
    line.null("attacker");
    EXPECT_EQ(line.finish(),
              "{\"frame\":12,\"time\":0.240,\"event\":\"damage\",\"victim\":\"Ta\\\"ro\\\\\\n\\u0001\","
              "\"line\":\"こんにちは\",\"amount\":0.333,\"rounded\":2.001,\"tiny\":0.000,"
              "\"huge\":1000000015047466219876688855040.000,\"nan\":null,\"inf\":null,\"money\":-30,"
              "\"guarded\":true,\"attacker\":null}\n");
}

struct TracedScene {
    Scene scene;
    std::ostringstream* out = nullptr;  // owned by the scene's trace

    TracedScene()
    {
        auto stream = std::make_unique<std::ostringstream>();
        // The pointer is taken before the move, which leaves stream null. It is valid only as long
        // as the scene keeps its trace.
        out = stream.get();
        scene.addService<GameplayTrace>(scene.clock(), std::move(stream));
    }
};

// Time scale slows game time but not the frame count: three frames of 0.02 at scale 0.5 give frame
// 3 and time 0.030. An object is written by its name, a null one as null.
TEST(GameplayTrace, StampsEachEventWithItsScenesFrameAndGameTime)
{
    TracedScene traced;
    GameplayTrace::event(traced.scene, "first").integer("n", 1);
    traced.scene.clock().setTimeScale(0.5f);
    traced.scene.runFrames(3, 0.02f);
    SceneObject& taro = traced.scene.createObject("Taro");
    GameplayTrace::event(traced.scene, "second").object("who", &taro).object("by", nullptr);
    EXPECT_EQ(traced.out->str(), "{\"frame\":0,\"time\":0.000,\"event\":\"first\",\"n\":1}\n"
                                 "{\"frame\":3,\"time\":0.030,\"event\":\"second\",\"who\":\"Taro\",\"by\":null}\n");
}

TEST(GameplayTrace, EachSceneWritesToItsOwnTraceAndOneWithoutDropsEvents)
{
    TracedScene a;
    TracedScene b;
    Scene untraced;
    GameplayTrace::event(a.scene, "inA");
    GameplayTrace::event(b.scene, "inB");
    // The scene has no trace service, so the event tests false, and its name must not turn up in
    // either of the other two outputs.
    const TraceEvent dropped = GameplayTrace::event(untraced, "nowhere");
    EXPECT_FALSE(dropped);
    EXPECT_EQ(a.out->str(), "{\"frame\":0,\"time\":0.000,\"event\":\"inA\"}\n");
    EXPECT_EQ(b.out->str(), "{\"frame\":0,\"time\":0.000,\"event\":\"inB\"}\n");
}

} // namespace
} // namespace torvel
