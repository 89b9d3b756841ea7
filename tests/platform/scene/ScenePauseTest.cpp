// A paused scene draws its GUI but runs none of its simulation: neither clock
// moves, no hook but drawGui runs, routines and delayed calls wait, and all of
// it goes on where it stood once the scene resumes.
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace torvel::test {
namespace {

using ::testing::ElementsAre;

TEST(ScenePause, SimulationStandsWhileTheGuiStillDraws)
{
    TestWorld world;
    TestRecorder& recorder = world.recorder(world.scene.createObject("A"), "a");
    world.recordingService("svc");
    world.frames(3);
    recorder.startLoggingRoutine();
    world.delayedCall("due", 0.1f);
    const double gameTime = world.scene.clock().exactTime();
    const double realTime = world.scene.clock().exactRealtime();
    world.clearLog();

    world.scene.setPaused(true);
    world.frames(20);

    EXPECT_EQ(world.scene.clock().exactTime(), gameTime);
    EXPECT_EQ(world.scene.clock().exactRealtime(), realTime);
    for (int i = 0; i < 20; ++i)
        EXPECT_THAT(std::vector<std::string>(world.log->begin() + 4 * i, world.log->begin() + 4 * i + 4),
                    ElementsAre("svc.render", "svc.beginGui", "a.drawGui", "svc.endGui"));
    ASSERT_EQ(world.log->size(), 80u);

    world.scene.setPaused(false);
    world.clearLog();
    world.frames(6);
    EXPECT_EQ(recorder.count("tick"), 6);
    EXPECT_EQ(std::count(world.log->begin(), world.log->end(), "due"), 1);
    EXPECT_GT(std::count(world.log->begin(), world.log->end(), "a.routine"), 0);
}

} // namespace
} // namespace torvel::test
