#include "game/frame/AutoDestroyer.h"
#include "game/frame/DestroyTime.h"
#include "platform/scene/ObjectPool.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

constexpr float kShortFrame = 0.01f;

// Seconds of real time until the object is out of the scene (hidden by the pool
// or removed), or -1 when it is still there after `limit`.
float secondsUntilGone(Scene& scene, SceneObject& object, float limit)
{
    Ref<SceneObject> ref = object.ref();
    while (scene.clock().realtime() < limit) {
        scene.runFrame(kShortFrame);
        if (!ref || !ref->activeSelf())
            return scene.clock().realtime();
    }
    return -1.0f;
}

struct AutoDestroyerCase {
    float time;
    float timeScale;
    float goneAt;
};

class AutoDestroyerTiming : public testing::TestWithParam<AutoDestroyerCase> {};

TEST_P(AutoDestroyerTiming, GoesAtTheFirstHalfSecondStepThatReachesItsTime)
{
    const auto c = GetParam();
    Scene scene;
    scene.clock().setTimeScale(c.timeScale);
    SceneObject& object = scene.createObject("spark");
    object.addComponent<AutoDestroyer>().time = c.time;
    // Each half-second wait begins in the frame the previous one ended, so a
    // frame of lag per step is expected; never earlier than the step.
    const float gone = secondsUntilGone(scene, object, 5.0f);
    const float steps = c.goneAt / AutoDestroyer::kStep;
    EXPECT_GE(gone, c.goneAt - 1e-4f);
    EXPECT_LE(gone, c.goneAt + (steps + 1.0f) * kShortFrame + 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Times, AutoDestroyerTiming,
                         testing::Values(AutoDestroyerCase{0.0f, 1.0f, 0.5f}, AutoDestroyerCase{-2.0f, 1.0f, 0.5f},
                                         AutoDestroyerCase{1.2f, 1.0f, 1.5f}, AutoDestroyerCase{1.0f, 1.0f, 1.0f},
                                         // real time: a stopped game clock does not hold it back
                                         AutoDestroyerCase{1.2f, 0.0f, 1.5f}));

TEST(AutoDestroyer, APooledCopyIsKeptForReuseAndAnyOtherObjectIsRemoved)
{
    Scene scene;
    SceneObject& templateObject = scene.createObject("template");
    templateObject.setActive(false);
    templateObject.addComponent<AutoDestroyer>().time = 0.5f;
    SceneObject& copy = ObjectPool::of(scene).spawn(templateObject, Vec3(1, 2, 3), kIdentityRotation);
    SceneObject& plain = scene.createObject("plain");
    plain.addComponent<AutoDestroyer>().time = 0.5f;
    Ref<SceneObject> copyRef = copy.ref();
    Ref<SceneObject> plainRef = plain.ref();

    scene.runSeconds(0.6f, kShortFrame);

    ASSERT_TRUE(copyRef);
    EXPECT_FALSE(copyRef->activeSelf());
    EXPECT_EQ(ObjectPool::of(scene).idleCount(templateObject), 1u);
    EXPECT_FALSE(plainRef);
}

TEST(DestroyTime, RemovesAfterItsLifeTimeOfGameTimeEvenWhenHidden)
{
    Scene scene;
    scene.clock().setTimeScale(0.5f);
    SceneObject& object = scene.createObject("debris");
    object.addComponent<DestroyTime>().m_lifeTime = 1.0f;
    Ref<SceneObject> ref = object.ref();
    scene.runFrame(kShortFrame);
    object.setActive(false);
    scene.runSeconds(1.9f, kShortFrame);  // 0.95 s of game time
    EXPECT_TRUE(ref);
    scene.runSeconds(0.2f, kShortFrame);
    EXPECT_FALSE(ref);
}

} // namespace
} // namespace torvel
