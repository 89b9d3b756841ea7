/*
 * Steps one particle effect through delay, emission, looping, stopping, motion and its particle
 * limit. effect() returns it with zero rate and zero speed, so each test turns on just what it
 * measures. Most tests call play() and then drive simulate() through step(), without running the
 * scene. The two about playing on awake run a scene frame instead, because that is what starts the
 * effect.
 */
#include "platform/render/ParticleEffect.h"

#include "platform/scene/Scene.h"
#include "support/FrameSteps.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using test::kFrame;

class ParticleEffectTest : public ::testing::Test {
protected:
    ParticleEffect& effect(bool playOnAwake = false)
    {
        auto& e = m_object.addComponent<ParticleEffect>();
        e.playOnAwake = playOnAwake;
        e.rateOverTime = 0.0f;
        e.startSpeed = 0.0f;
        return e;
    }
    void step(ParticleEffect& e, float seconds)
    {
        // The small margin absorbs rounding in the summed time. Without it, a sum that lands just
        // below the target would add one step too many.
        for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame)
            e.simulate(kFrame);
    }

    Scene m_scene;
    SceneObject& m_object = m_scene.createObject("Fx");
};

TEST_F(ParticleEffectTest, PlaysOnAwakeWhenTheSceneStarts)
{
    auto& e = effect(true);
    e.burstCount = 3;
    m_scene.runFrame(kFrame);
    EXPECT_TRUE(e.isPlaying());
    EXPECT_EQ(e.particles().size(), 3u);
}

TEST_F(ParticleEffectTest, NothingComesOutDuringTheStartDelay)
{
    auto& e = effect();
    e.startDelay = 0.5f;
    e.burstCount = 4;
    e.play();
    // The effect counts as playing during the delay, but its own time stays at 0. The two calls
    // reach 0.48 s and then 0.52 s, on either side of the 0.5 s delay.
    step(e, 0.48f);
    EXPECT_TRUE(e.isPlaying());
    EXPECT_TRUE(e.particles().empty());
    EXPECT_FLOAT_EQ(e.time(), 0.0f);
    step(e, 0.04f);
    EXPECT_EQ(e.particles().size(), 4u);
}

TEST_F(ParticleEffectTest, OneShotEndsAfterDelayPlusDurationAndParticlesLiveTheirLifetime)
{
    // Delay 0.5, duration 1, lifetime 2: the last particles die 3.5 s in.
    auto& e = effect();
    e.looping = false;
    e.startDelay = 0.5f;
    e.duration = 1.0f;
    e.startLifetime = 2.0f;
    e.rateOverTime = 10.0f;
    e.play();
    // The checks fall at 1.4, 1.6, 3.4 and 3.6 s in total, just before and just after the two ends
    // at 1.5 and 3.5 s.
    step(e, 1.4f);
    EXPECT_TRUE(e.isPlaying());
    step(e, 0.2f);
    EXPECT_FALSE(e.isPlaying());
    EXPECT_TRUE(e.isAlive());
    step(e, 1.8f);
    EXPECT_TRUE(e.isAlive());
    step(e, 0.2f);
    EXPECT_FALSE(e.isAlive());
}

TEST_F(ParticleEffectTest, LoopingBurstsAtEveryCycle)
{
    auto& e = effect();
    e.duration = 1.0f;
    e.burstCount = 2;
    // Outlives the test, so every burst is still there to count: 4 cycles of 2 make 8. The
    // effect's time starts again with each cycle and reads 0.5 after 3.5 s.
    e.startLifetime = 100.0f;
    e.play();
    step(e, 3.5f);
    EXPECT_EQ(e.particles().size(), 8u) << "cycles begun at 0, 1, 2 and 3 s";
    EXPECT_NEAR(e.time(), 0.5f, 1e-3f);
}

TEST_F(ParticleEffectTest, RateOverTimeEmitsThatManyPerSecond)
{
    auto& e = effect();
    e.rateOverTime = 25.0f;
    e.startLifetime = 100.0f;
    e.play();
    step(e, 2.0f);
    // 25 per second for 2 s makes 50, with one either way for a particle just due.
    EXPECT_NEAR(static_cast<double>(e.particles().size()), 50.0, 1.0);
}

TEST_F(ParticleEffectTest, StopEndsEmissionButNotTheParticlesOut)
{
    auto& e = effect();
    e.rateOverTime = 50.0f;
    e.startLifetime = 1.0f;
    e.play();
    step(e, 0.5f);
    const std::size_t out = e.particles().size();
    e.stop();
    EXPECT_FALSE(e.isPlaying());
    // At 0.6 s no particle has reached its lifetime of 1 s. By 1.6 s even the youngest, let out by
    // 0.5 s, has passed it.
    step(e, 0.1f);
    EXPECT_LE(e.particles().size(), out);
    EXPECT_GT(e.particles().size(), 0u);
    step(e, 1.0f);
    EXPECT_TRUE(e.particles().empty());
}

TEST_F(ParticleEffectTest, ParticlesFlyForwardAndFallUnderGravity)
{
    m_object.transform().setRotation(quatFromEulerDegrees({0.0f, 90.0f, 0.0f}));  // forward is +x
    auto& e = effect();
    e.coneAngle = 0.0f;
    e.startSpeed = 2.0f;
    e.gravityModifier = 1.0f;
    e.startLifetime = 10.0f;
    e.burstCount = 1;
    e.play();
    step(e, 1.0f);
    ASSERT_EQ(e.particles().size(), 1u);
    const Vec3 p = e.particles()[0].position;
    EXPECT_NEAR(p.x, 2.0f, 0.05f);
    // A free fall of 1 s covers about 4.9 m, so the bound leaves room for the error of stepping.
    EXPECT_LT(p.y, -4.0f);
}

TEST_F(ParticleEffectTest, HidingTheObjectClearsAndShowingItPlaysAgain)
{
    auto& e = effect(true);
    e.burstCount = 5;
    e.startLifetime = 100.0f;
    m_scene.runFrame(kFrame);
    m_object.setActive(false);
    // Hiding clears the particles within setActive(), with no frame run in between.
    EXPECT_TRUE(e.particles().empty());
    EXPECT_FALSE(e.isPlaying());
    m_object.setActive(true);
    EXPECT_TRUE(e.isPlaying());
}

TEST_F(ParticleEffectTest, NeverMoreThanMaxParticles)
{
    auto& e = effect();
    e.maxParticles = 10;
    e.burstCount = 50;
    e.startLifetime = 100.0f;
    e.play();
    step(e, 0.1f);
    EXPECT_EQ(e.particles().size(), 10u);
}

} // namespace
} // namespace torvel
