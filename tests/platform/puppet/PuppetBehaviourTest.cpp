/*
 * Checks the balance behaviour that decides when a puppet gives up its pinned pose and when it
 * rises again. Tests force the Unpinned state or knock the puppet with a ball, step the scene,
 * then read the state, the effective pin weight or the hips height. In the get-up test the state
 * goes from Unpinned through GetUp to Puppet while the weight climbs back. Waits that depend on
 * the get-up delay or regain speed are computed from the behaviour's own fields.
 */
#include "PuppetTestWorld.h"

#include "platform/physics/SphereCollider.h"

namespace torvel::testing_puppet {
namespace {

using B = HumanBodyBones;

class PuppetBehaviourTest : public PuppetTestWorld {
protected:
    float hipsHeight(const Character& c) { return muscleOf(c, B::Hips).position().y; }

    // Gravity is off so that the ball flies straight at the given velocity.
    void throwBallAt(const Vec3& at, const Vec3& velocity, float mass)
    {
        SceneObject& ball = scene.createObject("Ball");
        ball.transform().setPosition(at);
        ball.addComponent<SphereCollider>().radius = 0.15f;
        auto& body = ball.addComponent<RigidBody>();
        body.mass = mass;
        body.useGravity = false;
        body.setVelocity(velocity);
    }
};

TEST_F(PuppetBehaviourTest, EveryPuppetListsItsBalanceBehaviour)
{
    const Character c = character();
    frames(1);
    EXPECT_EQ(c.puppet->behaviour<PuppetBehaviour>(), c.balance);
    EXPECT_EQ(c.puppet->behaviours.size(), 1u);
    EXPECT_EQ(c.balance->getPuppet(), c.puppet);
}

TEST_F(PuppetBehaviourTest, UnpinnedWithGettingUpForbiddenItStaysDown)
{
    const Character c = character();
    seconds(0.5f);
    c.balance->SetState(PuppetBehaviourState::Unpinned);
    c.balance->canGetUp = false;
    // Read before any further step: the pin must be gone as soon as the state is set.
    EXPECT_EQ(c.puppet->effectivePinWeight(), 0.0f);
    seconds(5.0f);
    EXPECT_EQ(c.balance->state(), PuppetBehaviourState::Unpinned);
    EXPECT_LT(hipsHeight(c), 0.4f);
    EXPECT_TRUE(c.puppet->isAlive());
}

TEST_F(PuppetBehaviourTest, AllowedAgainItGetsUpAndFollowsTheAnimation)
{
    const Character c = character();
    seconds(0.5f);
    c.balance->SetState(PuppetBehaviourState::Unpinned);
    c.balance->canGetUp = false;
    seconds(3.0f);
    c.balance->canGetUp = true;
    seconds(c.balance->getUpDelay + 0.1f);
    EXPECT_EQ(c.balance->state(), PuppetBehaviourState::GetUp);
    // Partway up, the weight must lie strictly between limp and fully pinned.
    EXPECT_GT(c.puppet->effectivePinWeight(), 0.0f);
    EXPECT_LT(c.puppet->effectivePinWeight(), 1.0f);
    // Time for the weight to climb back at regainPinSpeed, plus a second to settle.
    seconds(1.0f / c.balance->regainPinSpeed + 1.0f);
    EXPECT_EQ(c.balance->state(), PuppetBehaviourState::Puppet);
    EXPECT_NEAR(hipsHeight(c), bone(c, B::Hips).position().y, 0.03f);
}

TEST_F(PuppetBehaviourTest, AStrongHitUnpinsAndAWeakOneDoesNot)
{
    struct Case {
        float mass;
        float speed;
        bool unpins;
    };
    for (const Case& k : {Case{0.2f, 2.0f, false}, Case{20.0f, 15.0f, true}}) {
        // The second puppet stands 5 m aside, clear of the first one and its ball.
        const Character c = character("Hit" + std::to_string(k.mass), {k.unpins ? 5.0f : 0.0f, 0, 0});
        seconds(0.3f);
        const Vec3 chest = muscleOf(c, B::Chest).position() + Vec3(0, 0.1f, 0);
        throwBallAt(chest + Vec3(0, 0, -1.0f), {0, 0, k.speed}, k.mass);
        // At 2 m/s the weak ball covers 1 m in this time, its full starting distance from the aim
        // point, so it has time to reach the chest.
        seconds(0.5f);
        EXPECT_EQ(c.balance->state() == PuppetBehaviourState::Unpinned, k.unpins) << k.mass;
    }
}

TEST_F(PuppetBehaviourTest, ADeadPuppetNeverGetsUp)
{
    const Character c = character();
    seconds(0.3f);
    c.balance->SetState(PuppetBehaviourState::Unpinned);
    c.puppet->Kill();
    // canGetUp is left untouched and the wait outlasts the delay by 3 s, so death is what must
    // keep the puppet down.
    seconds(c.balance->getUpDelay + 3.0f);
    EXPECT_EQ(c.puppet->effectivePinWeight(), 0.0f);
    EXPECT_LT(hipsHeight(c), 0.4f);
}

} // namespace
} // namespace torvel::testing_puppet
