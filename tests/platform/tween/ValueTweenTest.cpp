// Tweens as the frame moves them: end values of each kind under each loop,
// the ease curves' shapes, when the completion callback runs, and what hiding
// and removing the target do.
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TweenService.h"
#include "platform/tween/ValueTween.h"
#include "support/ExpectNear.h"
#include "support/FrameSteps.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace torvel {
namespace {

using test::kFrame;

// Runs tweens on one scene object for a fixed number of frames and compares the object's transform
// with values worked out by hand. The table cases build their tween through a factory, start it,
// step the scene and then read back the property that the tween's kind moves. The remaining tests
// check the ease functions on their own, then chaining, hiding, removing and stopping. The
// expected numbers rest on a frame of 0.02 s, so a one-second round takes 50 frames.
struct ValueTweenCase {
    std::string name;
    std::function<ValueTween(SceneObject&)> make;
    // A count such as 50 would sit on the end of a one-second round, where float rounding of the
    // summed frame times decides which side is seen.
    int frames;  // of kFrame; kept off the ends of rounds
    Vec3 expected;  // scale, position, or the turned object's local x axis
    int completions;
};

Vec3 valueTweenObserved(const ValueTweenCase& c, SceneObject& o)
{
    const Transform& t = o.transform();
    // Builds a second tween from the same factory just to ask its kind. It is not started, so it
    // leaves the transform under test alone.
    switch (c.make(o).kind()) {
    case ValueTween::Kind::Scale: return t.localScale();
    case ValueTween::Kind::Rotate: return t.localRotation() * Vec3(1, 0, 0);
    case ValueTween::Kind::Move: return t.localPosition();
    }
    return {};
}

// Frames turn into progress as frames times 0.02 s. For PingPong, 60 frames are 1.2 rounds, so the
// scale is 0.2 of the way back from 3 to 1, which is 2.6, while Repeat starts again from 1 and
// reaches 1.4. Turns and moves add up over Repeat rounds instead: 75 frames turn 270 degrees, and
// 125 frames move 2.5 times 2 from x = 1 to x = 6. InCubic at half time gives 0.125 of 2, hence
// 1.25.
const std::vector<ValueTweenCase> kValueTweenCases = {
    {"ScaleHalfway", [](SceneObject& o) { return ValueTween::scale(o, Vec3(3.0f), 1.0f); }, 25, Vec3(2.0f), 0},
    {"ScaleEndsAndStays", [](SceneObject& o) { return ValueTween::scale(o, Vec3(3.0f), 1.0f); }, 80, Vec3(3.0f), 1},
    {"ScalePingPongComesBack",
     [](SceneObject& o) { return ValueTween::scale(o, Vec3(3.0f), 1.0f).loop(TweenLoop::PingPong); }, 60, Vec3(2.6f), 0},
    {"ScaleRepeatRestartsFromStart",
     [](SceneObject& o) { return ValueTween::scale(o, Vec3(3.0f), 1.0f).loop(TweenLoop::Repeat); }, 60, Vec3(1.4f), 0},
    {"ScaleRepeatTwoRoundsEnds",
     [](SceneObject& o) { return ValueTween::scale(o, Vec3(3.0f), 1.0f).loop(TweenLoop::Repeat, 2); }, 130, Vec3(3.0f), 1},
    {"TurnRepeatGoesOnTurning",
     [](SceneObject& o) { return ValueTween::rotateAroundLocal(o, Vec3(0, 0, 1), 180.0f, 1.0f).loop(TweenLoop::Repeat); },
     75, Vec3(0, -1, 0), 0},
    {"TurnPingPongTurnsBack",
     [](SceneObject& o) { return ValueTween::rotateAroundLocal(o, Vec3(0, 0, 1), 180.0f, 1.0f).loop(TweenLoop::PingPong); },
     75, Vec3(0, 1, 0), 0},
    {"MovePingPongTwoRoundsEndsAtStart",
     [](SceneObject& o) { return ValueTween::moveLocalBy(o, Vec3(2, 0, 0), 1.0f).loop(TweenLoop::PingPong, 2); }, 130,
     Vec3(1, 0, 0), 1},
    {"MoveRepeatGoesOnMoving",
     [](SceneObject& o) { return ValueTween::moveLocalBy(o, Vec3(2, 0, 0), 1.0f).loop(TweenLoop::Repeat); }, 125,
     Vec3(6, 0, 0), 0},
    {"EasedMoveLagsAtFirst",
     [](SceneObject& o) { return ValueTween::moveLocalBy(o, Vec3(2, 0, 0), 1.0f).ease(TweenEase::InCubic); }, 25,
     Vec3(1.25f, 0, 0), 0},
};

class ValueTweenTableTest : public ::testing::TestWithParam<ValueTweenCase> {};

TEST_P(ValueTweenTableTest, ReachesItsValueAndCompletesAsOftenAsItEnds)
{
    const ValueTweenCase& c = GetParam();
    Scene scene("tween");
    SceneObject& o = scene.createObject("Target");
    // Starting at x = 1 rather than 0 tells a move by an offset from a move to a position.
    o.transform().setLocalPosition(Vec3(1, 0, 0));
    int completions = 0;
    c.make(o).onComplete([&completions] { ++completions; }).start();
    scene.runFrames(c.frames, kFrame);
    test::expectNear(valueTweenObserved(c, o), c.expected);
    EXPECT_EQ(completions, c.completions);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ValueTweenTableTest, ::testing::ValuesIn(kValueTweenCases),
                         [](const auto& info) { return info.param.name; });

TEST(ValueTweenEaseTest, EveryCurveRunsFromZeroToOneAndInOutCurvesPassTheMiddle)
{
    for (TweenEase e : {TweenEase::Linear, TweenEase::InQuad, TweenEase::OutQuad, TweenEase::InOutQuad, TweenEase::InCubic,
                        TweenEase::OutCubic, TweenEase::InOutCubic, TweenEase::InSine, TweenEase::OutSine,
                        TweenEase::InOutSine}) {
        EXPECT_FLOAT_EQ(easeValue(e, 0.0f), 0.0f) << int(e);
        EXPECT_FLOAT_EQ(easeValue(e, 1.0f), 1.0f) << int(e);
        // Progress past the end must be held at 1, so a frame that oversteps the duration cannot
        // push the value beyond its target.
        EXPECT_FLOAT_EQ(easeValue(e, 2.0f), 1.0f) << int(e);
    }
    for (TweenEase e : {TweenEase::InOutQuad, TweenEase::InOutCubic, TweenEase::InOutSine})
        EXPECT_NEAR(easeValue(e, 0.5f), 0.5f, 1e-6f) << int(e);
    // Fixed points tell the curves apart, since the end points are the same for them all: 0.5
    // squared is 0.25, its mirror is 0.75, and 4 times 0.25 cubed is 0.0625.
    EXPECT_FLOAT_EQ(easeValue(TweenEase::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(easeValue(TweenEase::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(easeValue(TweenEase::InOutCubic, 0.25f), 0.0625f);
    EXPECT_NEAR(easeValue(TweenEase::OutSine, 0.5f), 0.70710677f, 1e-6f);
}

TEST(ValueTweenLifeTest, CompletionMayStartTheNextTweenOnTheSameObject)
{
    Scene scene("tween");
    SceneObject& o = scene.createObject("Target");
    int rounds = 0;
    // A std::function, because the lambda has to refer to itself to chain the next round. It
    // captures by reference, so it must stay alive as long as frames are run.
    std::function<void()> again = [&] {
        ++rounds;
        ValueTween::moveLocalBy(o, Vec3(1, 0, 0), 0.51f).onComplete(again).start();
    };
    ValueTween::moveLocalBy(o, Vec3(1, 0, 0), 0.51f).onComplete(again).start();
    // Each round takes 26 frames (the next moves from the frame after); after
    // four, ten frames of the fifth.
    scene.runFrames(114, kFrame);
    EXPECT_EQ(rounds, 4);
    // 25 frames make 0.50 s, short of 0.51, so the 26th ends a round. The 0.01 s left over is not
    // carried into the next round: 114 - 4 * 26 = 10 frames give exactly 0.2 s of the fifth.
    EXPECT_NEAR(o.transform().localPosition().x, 4.0f + 0.2f / 0.51f, 1e-3f);
    EXPECT_EQ(scene.service<TweenService>()->tweenCount(), 1u);
}

TEST(ValueTweenLifeTest, HiddenTargetWaitsAndRemovedTargetEndsWithoutCallback)
{
    Scene scene("tween");
    SceneObject& o = scene.createObject("Target");
    bool completed = false;
    const TweenHandle handle =
        ValueTween::moveLocalBy(o, Vec3(1, 0, 0), 1.0f).onComplete([&completed] { completed = true; }).start();
    scene.runFrames(10, kFrame);
    o.setActive(false);
    // Two seconds hidden is twice the tween's duration, so a tween that kept counting would have
    // ended by now. It has to stand at the 0.2 reached in the first 10 frames.
    scene.runFrames(100, kFrame);
    EXPECT_NEAR(o.transform().localPosition().x, 0.2f, 1e-4f);
    EXPECT_TRUE(handle.running());

    // Shown again before removal, so that it is the removal and not the hiding that ends the
    // tween.
    o.setActive(true);
    scene.remove(o);
    scene.runFrames(100, kFrame);
    EXPECT_FALSE(handle.running());
    EXPECT_FALSE(completed);
    EXPECT_EQ(scene.service<TweenService>()->tweenCount(), 0u);
}

TEST(ValueTweenLifeTest, StopLeavesTheObjectWhereItGot)
{
    Scene scene("tween");
    SceneObject& o = scene.createObject("Target");
    TweenHandle handle = ValueTween::scale(o, Vec3(2.0f), 1.0f).loop(TweenLoop::PingPong).start();
    scene.runFrames(25, kFrame);
    // Stopped halfway from 1 to 2. The 25 frames that follow would carry a live tween on to 2, so
    // 1.5 shows that stopping neither finishes nor rewinds it.
    handle.stop();
    scene.runFrames(25, kFrame);
    test::expectNear(o.transform().localScale(), Vec3(1.5f));
    EXPECT_FALSE(handle.running());
}

} // namespace
} // namespace torvel
