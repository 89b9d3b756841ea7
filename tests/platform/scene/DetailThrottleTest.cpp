// Throttled updaters: run on one frame in their stride with the time since
// they last ran, spread over the frames of the stride, and every frame
// otherwise.
#include "platform/scene/DetailFocus.h"
#include "platform/scene/DetailThrottle.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace torvel {
namespace {

// Per throttle, the time it was due for on each of `frames` frames (0 when not due).
std::vector<std::vector<float>> runThrottles(test::TestWorld& world, std::vector<int> strides, int frames)
{
    std::vector<DetailThrottle> throttles(strides.size());
    for (std::size_t i = 0; i < strides.size(); ++i)
        throttles[i].setStride(strides[i]);
    std::vector<std::vector<float>> due(strides.size());
    auto& recorder = world.scene.createObject("Updater").addComponent<test::TestRecorder>();
    recorder.onTick = [&](test::TestRecorder& r) {
        for (std::size_t i = 0; i < throttles.size(); ++i)
            due[i].push_back(throttles[i].due(r.scene(), r.scene().clock().deltaTime()).value_or(0.0f));
    };
    world.frames(frames, 0.1f);
    return due;
}

TEST(DetailThrottle, RunsEveryFrameUnlessThrottled)
{
    test::TestWorld world;
    const auto due = runThrottles(world, {1}, 4);
    for (float t : due[0])
        EXPECT_FLOAT_EQ(t, 0.1f);
}

TEST(DetailThrottle, CatchesUpTheFramesItSkippedAndSpreadsOverTheStride)
{
    test::TestWorld world;
    world.scene.createObject("Focus").addComponent<DetailFocus>();
    const auto due = runThrottles(world, {3, 3, 3}, 10);
    std::array<int, 10> runningOnFrame{};
    for (const std::vector<float>& times : due) {
        EXPECT_FLOAT_EQ(times[0], 0.1f) << "the first frame always runs";
        int runs = 0;
        float total = 0.0f;
        std::size_t last = 0;
        for (std::size_t frame = 0; frame < times.size(); ++frame) {
            if (times[frame] == 0.0f)
                continue;
            ++runs;
            ++runningOnFrame[frame];
            total += times[frame];
            last = frame;
        }
        EXPECT_EQ(runs, 4);
        // Nothing is lost: what was not handed out yet is the time since the last run.
        const float pending = 0.1f * static_cast<float>(times.size() - 1 - last);
        EXPECT_NEAR(total + pending, 1.0f, 1e-4f);
    }
    for (std::size_t frame = 1; frame < runningOnFrame.size(); ++frame)
        EXPECT_EQ(runningOnFrame[frame], 1) << "three throttles of stride 3 take one frame each, on frame " << frame;
}

TEST(DetailFocus, FarIsMeasuredFromTheFocusOnlyWhileThereIsOne)
{
    test::TestWorld world;
    const Vec3 far(DetailFocus::kFarDistance + 1.0f, 0.0f, 0.0f);
    EXPECT_FALSE(DetailFocus::isFar(world.scene, far));
    SceneObject& focus = world.scene.createObject("Focus");
    focus.addComponent<DetailFocus>();
    EXPECT_TRUE(DetailFocus::isFar(world.scene, far));
    EXPECT_FALSE(DetailFocus::isFar(world.scene, Vec3(0.0f, 0.0f, DetailFocus::kFarDistance - 1.0f)));
    focus.setActive(false);
    EXPECT_FALSE(DetailFocus::isFar(world.scene, far));
}

// On foot the camera that follows the player watches; at the wheel the car's
// own, switched on later; getting out switches it off again.
TEST(DetailFocus, TheFocusEnabledLastIsInUseUntilItGoes)
{
    test::TestWorld world;
    SceneObject& street = world.scene.createObject("StreetCamera");
    street.addComponent<DetailFocus>();
    SceneObject& car = world.scene.createObject("CarCamera");
    car.transform().setPosition(Vec3(100.0f, 0.0f, 0.0f));
    car.addComponent<DetailFocus>();
    world.frames(1);
    const Vec3 byTheCar(100.0f, 0.0f, 5.0f);
    EXPECT_FALSE(DetailFocus::isFar(world.scene, byTheCar));
    car.setActive(false);
    world.frames(1);
    EXPECT_TRUE(DetailFocus::isFar(world.scene, byTheCar));
    car.setActive(true);
    world.frames(1);
    EXPECT_FALSE(DetailFocus::isFar(world.scene, byTheCar));
}

} // namespace
} // namespace torvel
