/*
 * Moves an object along x and looks at the points its trail keeps. Most tests call advance()
 * directly through moveAndStep(), in steps of 0.1 s, so the age of each point is known. The last
 * test leaves the advancing to scene frames.
 */
#include "platform/render/TrailEffect.h"

#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

class TrailEffectTest : public ::testing::Test {
protected:
    void moveAndStep(float x, float seconds = 0.1f)
    {
        m_object.transform().setPosition({x, 0.0f, 0.0f});
        m_trail.advance(seconds);
    }

    Scene m_scene;
    SceneObject& m_object = m_scene.createObject("Blade");
    TrailEffect& m_trail = m_object.addComponent<TrailEffect>();
};

TEST_F(TrailEffectTest, DropsAPointOnlyAfterMovingFarEnough)
{
    m_trail.minVertexDistance = 0.5f;
    // The first step drops a point at once. The next position, 0.2, is too close to it, while 0.6
    // is far enough from that same point.
    moveAndStep(0.0f);
    moveAndStep(0.2f);
    moveAndStep(0.6f);
    ASSERT_EQ(m_trail.points().size(), 2u);
    EXPECT_FLOAT_EQ(m_trail.points().back().position.x, 0.6f);
}

TEST_F(TrailEffectTest, PointsFadeOutAfterTheTrailTime)
{
    m_trail.time = 0.25f;
    moveAndStep(0.0f);
    moveAndStep(1.0f);
    moveAndStep(2.0f);
    ASSERT_EQ(m_trail.points().size(), 3u);
    // The point at 1 is 0.2 s old by now, within the limit of 0.25, so it becomes the front.
    moveAndStep(3.0f);
    EXPECT_EQ(m_trail.points().front().position.x, 1.0f) << "the first point is 0.3 s old";
}

TEST_F(TrailEffectTest, NotEmittingAddsNothingAndOldPointsStillGo)
{
    m_trail.time = 0.15f;
    moveAndStep(0.0f);
    m_trail.emitting = false;
    moveAndStep(1.0f);
    EXPECT_EQ(m_trail.points().size(), 1u);
    // The only point is now 0.2 s old, past the limit of 0.15.
    moveAndStep(2.0f);
    EXPECT_TRUE(m_trail.points().empty());
}

TEST_F(TrailEffectTest, SwitchingOffClearsSoTheNextSwingStartsFresh)
{
    m_scene.runFrame(0.02f);
    moveAndStep(0.0f);
    moveAndStep(1.0f);
    m_trail.setEnabled(false);
    EXPECT_TRUE(m_trail.points().empty());
}

TEST_F(TrailEffectTest, FollowsItsObjectInLateTick)
{
    m_scene.runFrame(0.02f);
    m_object.transform().setPosition({5.0f, 0.0f, 0.0f});
    m_scene.runFrame(0.02f);
    // Calling back() on an empty container is undefined, so this has to stop the test.
    ASSERT_FALSE(m_trail.points().empty());
    EXPECT_FLOAT_EQ(m_trail.points().back().position.x, 5.0f);
}

} // namespace
} // namespace torvel
