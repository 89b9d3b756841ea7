// Highlighting as a player sees it: the pulse swells and comes back, the turns
// spin, the back-and-forth move goes and returns, and a turn about y keeps the
// move from starting.
#include "game/world/HighlightObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TweenService.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

class HighlightObjectTest : public ::testing::Test {
protected:
    HighlightObject& highlighted()
    {
        SceneObject& o = world.scene.createObject("Marker");
        o.transform().setPosition({3, 1, 0});
        return o.addComponent<HighlightObject>();
    }
    test::TestWorld world;
};

TEST_F(HighlightObjectTest, PulseSwellsFlatAndComesBackWithinOneInterval)
{
    HighlightObject& h = highlighted();
    h.autoHighlight = true;
    h.highLightScale = 1.5f;
    h.highLightInterval = 0.5f;
    world.frames(13);  // just past the middle of the swell
    const Vec3 swelling = h.transform().localScale();
    EXPECT_GT(swelling.x, 1.2f);
    EXPECT_LT(swelling.z, 0.5f) << "the pulse flattens z";
    world.frames(25);  // on its way back, near the start
    EXPECT_LT(h.transform().localScale().x, swelling.x);
    EXPECT_GT(h.transform().localScale().z, swelling.z);
}

TEST_F(HighlightObjectTest, BackAndForthMoveGoesAlongXAndReturns)
{
    HighlightObject& h = highlighted();
    h.autoUpDown = true;
    h.upDownRange = -2.0f;
    world.frames(35);  // 0.7 s: the far end
    EXPECT_NEAR(h.transform().position().x, 1.0f, 0.05f);
    world.frames(35);
    EXPECT_NEAR(h.transform().position().x, 3.0f, 0.05f);
}

TEST_F(HighlightObjectTest, AllThreeTurnsRunAndTheYTurnKeepsTheMoveFromStarting)
{
    HighlightObject& h = highlighted();
    h.isRotate = h.isRotateX = h.isRotateY = true;
    h.autoUpDown = true;
    world.frames(20);
    EXPECT_EQ(world.scene.service<TweenService>()->tweenCount(), 3u);
    EXPECT_FLOAT_EQ(h.transform().position().x, 3.0f);
    EXPECT_LT(std::abs(h.transform().localRotation().w), 0.99f) << "the object turns";
}

TEST_F(HighlightObjectTest, ATurnAboutYKeepsTurningPastEachHalfRound)
{
    HighlightObject& h = highlighted();
    h.isRotateY = true;
    h.rotateTime = 1.0f;
    world.frames(75);  // one half turn and a half of the next: 270 degrees
    const Vec3 forward = h.transform().forward();
    EXPECT_NEAR(forward.x, -1.0f, 1e-3f);
    EXPECT_NEAR(forward.z, 0.0f, 1e-3f);
}

} // namespace
} // namespace torvel
