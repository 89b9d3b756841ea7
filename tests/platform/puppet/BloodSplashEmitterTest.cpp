/*
 * Checks how the emitter turns a blow into a lasting record and a short-lived spray object. The
 * tests call SplashBlood on an emitter attached to a "Person" object, then read the records from
 * the emitter and find the sprays by name among the scene's roots. Drops appear and vanish as the
 * scene is stepped, so checks on live drops or on a spray's end run frames first.
 */
#include "platform/puppet/BloodSplashEmitter.h"

#include "platform/render/ParticleEffect.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace torvel {
namespace {

class BloodSplashEmitterTest : public ::testing::Test {
protected:
    BloodSplashEmitterTest() : emitter(scene.createObject("Person").addComponent<BloodSplashEmitter>()) {}

    std::vector<SceneObject*> sprays() const
    {
        std::vector<SceneObject*> found;
        for (SceneObject* root : scene.roots())
            if (root->name() == BloodSplashEmitter::kSplashObjectName)
                found.push_back(root);
        return found;
    }

    // Declared before emitter because members are built in this order, and emitter refers to a
    // component living in this scene.
    Scene scene;
    BloodSplashEmitter& emitter;
};

TEST_F(BloodSplashEmitterTest, ASplashIsRecordedWithItsStrengthAndPointAndSpraysThere)
{
    const Vec3 point(1, 1.5f, -2);
    emitter.SplashBlood(1000.0f, point);
    ASSERT_EQ(emitter.splashes().size(), 1u);
    EXPECT_EQ(emitter.splashes().back().strength, 1000.0f);
    EXPECT_EQ(emitter.splashes().back().point, point);
    const auto made = sprays();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->transform().position(), point);
    scene.runFrames(6, 0.02f);
    const auto* effect = made[0]->getComponent<ParticleEffect>();
    ASSERT_NE(effect, nullptr);
    // One drop of slack: strength 1000 gives 20, so 19 live drops are enough.
    EXPECT_GE(static_cast<int>(effect->particles().size()), emitter.particleCountFor(1000.0f) - 1);
    for (const Particle& p : effect->particles())
        EXPECT_LT(glm::length(p.position - point), 1.0f);
}

TEST_F(BloodSplashEmitterTest, TheSprayIsGoneOnceItsDropsHaveLanded)
{
    emitter.SplashBlood(500.0f, Vec3(0.0f));
    scene.runSeconds(BloodSplashEmitter::kSprayDuration + emitter.lifetime + 0.3f, 0.02f);
    EXPECT_TRUE(sprays().empty());
    EXPECT_EQ(emitter.splashes().size(), 1u);  // the record stays
}

TEST_F(BloodSplashEmitterTest, StrongerBlowsThrowMoreDropsWithinTheBounds)
{
    struct Case {
        float strength;
        int drops;
    };
    // The two middle rows are strength / 50. By that rule 50 would give 1 but is raised to 4, and
    // 1e6 is capped at 40.
    const Case cases[] = {{50.0f, 4}, {1000.0f, 20}, {1500.0f, 30}, {1e6f, 40}};
    for (const Case& c : cases)
        EXPECT_EQ(emitter.particleCountFor(c.strength), c.drops) << c.strength;
}

TEST_F(BloodSplashEmitterTest, NoStrengthNoSplash)
{
    // NaN fails every ordered comparison, so a bare "s <= 0" check would let it through.
    for (float s : {0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        emitter.SplashBlood(s, Vec3(0.0f));
    EXPECT_TRUE(emitter.splashes().empty());
    EXPECT_TRUE(sprays().empty());
}

TEST_F(BloodSplashEmitterTest, OnlyTheLatestSplashesAreKept)
{
    for (int i = 0; i < static_cast<int>(BloodSplashEmitter::kKeptSplashes) + 5; ++i)
        emitter.SplashBlood(100.0f + static_cast<float>(i), Vec3(0.0f));
    EXPECT_EQ(emitter.splashes().size(), BloodSplashEmitter::kKeptSplashes);
    // Strengths count up from 100, so losing the five oldest (100 to 104) leaves 105 in front.
    EXPECT_EQ(emitter.splashes().front().strength, 105.0f);
}

} // namespace
} // namespace torvel
