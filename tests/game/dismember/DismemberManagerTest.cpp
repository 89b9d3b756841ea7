/*
 * Checks the manager's part in a character's death: health running out, death left to listeners,
 * crippling, a lost head and the blood effect at the joint. Tests build a person through the
 * shared fixture, damage the manager or kill an added limb, and then compare the event counters,
 * the puppet's state and the objects left after simulated time. Removed objects are followed
 * through Ref, which turns false when they go.
 */
#include "game/dismember/DismemberManager.h"

#include "DismemberTestWorld.h"
#include "game/combat/PropTestScene.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/ParticleEffect.h"

#include <gtest/gtest.h>

namespace torvel::test {
namespace {

using ManagerBone = HumanBodyBones;

class DismemberManagerTest : public DismemberTestWorld {};

TEST_F(DismemberManagerTest, DiesOnceAtZeroAndItsRootGoesFiveSecondsLater)
{
    makePerson();
    const Ref<SceneObject> root = person.root->ref();
    manager->Damage(4.0f);
    // Together the hits make 11 against a starting health of 10, and the result stops at 0 instead
    // of -1.
    manager->Damage(7.0f);
    EXPECT_FLOAT_EQ(manager->GetHealth(), 0.0f);
    EXPECT_EQ(counts.damage, 2);
    EXPECT_EQ(counts.die, 1);
    EXPECT_FALSE(person.puppet->isAlive());

    // Once dead, further calls neither raise an event nor count as damage.
    manager->Die(Vec3(0.0f));
    manager->Damage(1.0f);
    EXPECT_EQ(counts.die, 1);
    EXPECT_EQ(counts.damage, 2);

    // The two waits end 0.2 s before and 0.2 s after the removal time.
    seconds(DismemberManager::kRemoveAfterDeath - 0.2f);
    EXPECT_TRUE(root);
    seconds(0.4f);
    EXPECT_FALSE(root);
}

TEST_F(DismemberManagerTest, LeftToItsListenersItOnlyReportsDamageAndDeath)
{
    makePerson([](DismemberManager& m) { m.handleOwnHealth = false; });
    // The damage is twice the starting health, yet the health stays at 10 and only the event is
    // raised. The six seconds further down outlast the five-second removal delay, so the root is
    // seen to stay for good.
    manager->Damage(20.0f);
    EXPECT_EQ(counts.damage, 1);
    EXPECT_FLOAT_EQ(manager->GetHealth(), 10.0f);
    manager->Die(Vec3(0.0f));
    EXPECT_EQ(counts.die, 1);
    EXPECT_TRUE(person.puppet->isAlive());
    seconds(6.0f);
    EXPECT_FALSE(person.root->isRemoved());
}

struct CrippleCase {
    const char* name;
    bool dieOnCripple;
    bool dies;
};

class DismemberManagerCrippleTest : public DismemberTestWorld, public ::testing::WithParamInterface<CrippleCase> {};

TEST_P(DismemberManagerCrippleTest, ALostThighKillsOnlyWhereCripplingDoes)
{
    makePerson([](DismemberManager& m) { m.dieOnCripple = GetParam().dieOnCripple; });
    // The limb itself is not marked as fatal, so any death here comes from dieOnCripple.
    addLimb(ManagerBone::LeftUpperLeg, {.part = DAMAGETYPE::THIGH}).LimbDie();
    EXPECT_FALSE(manager->canWalk());
    EXPECT_EQ(manager->isDead, GetParam().dies);
    EXPECT_EQ(counts.cripple, 1);
}

// The case names become part of the test names, so they must be unique and hold only characters
// GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Cases, DismemberManagerCrippleTest,
                         ::testing::Values(CrippleCase{"DieOnCripple", true, true}, CrippleCase{"Crippled", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DismemberManagerTest, ALostHeadKillsWithoutTheDeathSound)
{
    makePerson([](DismemberManager& m) { m.deathSound = propClip("death"); });
    auto& audio = person.root->addComponent<AudioSource>();
    // Both a clip and a source are set, so the silence checked below cannot come from one of them
    // being absent.
    manager->audio = audio.ref<AudioSource>();
    addLimb(ManagerBone::Head, {.part = DAMAGETYPE::HEAD, .dieOnDismember = true}).LimbDie();
    EXPECT_TRUE(manager->isDead);
    EXPECT_FALSE(person.puppet->isAlive());
    EXPECT_TRUE(playedOn(audio).empty());
}

// The blood comes out at the joint, faces down the limb, and lasts its
// particles' start delay, cycle and lifetime: 0.5 + 1 + 2 seconds.
TEST_F(DismemberManagerTest, TheBloodEffectFacesAlongTheLimbAndLastsItsParticles)
{
    SceneObject& blood = scene.createObject("Blood");
    blood.setActive(false);
    auto& particles = blood.addComponent<ParticleEffect>();
    particles.startDelay = 0.5f;
    particles.duration = 1.0f;
    particles.startLifetime = 2.0f;
    particles.looping = false;
    makePerson([&](DismemberManager& m) { m.bloodEffect = blood.ref(); });
    addLimb(ManagerBone::RightLowerArm, {}).LimbDie();

    SceneObject& elbow = rigBone(ManagerBone::RightLowerArm);
    const ParticleEffect* made = elbow.getComponentInChildren<ParticleEffect>();
    ASSERT_NE(made, nullptr);
    // `made` must not be used after the effect is removed, so the later checks go through this
    // reference.
    const Ref<SceneObject> effect = made->object().ref();
    // This is the unit vector from the upper arm's joint to the elbow. A dot product above 0.999
    // allows a deviation of about 2.5 degrees.
    const Vec3 along = glm::normalize(elbow.transform().position() - rigBone(ManagerBone::RightUpperArm).transform().position());
    EXPECT_GT(glm::dot(effect->transform().forward(), along), 0.999f);
    EXPECT_LT(glm::length(effect->transform().position() - elbow.transform().position()), 1e-4f);

    // The samples at 3.4 and 3.6 s enclose the 3.5 s lifetime.
    seconds(3.4f);
    EXPECT_TRUE(effect);
    seconds(0.2f);
    EXPECT_FALSE(effect);
}

} // namespace
} // namespace torvel::test
