/*
 * Tests two ways of hurting a limb: a ray fired from a point and a body that flies into it. Both
 * act on the head limb of a puppet character with 100 health of its own, and the results are read
 * from the limb's health, the manager's health and the motion of the head's muscle body.
 */
#include "game/dismember/Damage.h"

#include "DismemberTestWorld.h"
#include "game/dismember/DamageOnCollision.h"
#include "platform/physics/SphereCollider.h"

#include <gtest/gtest.h>

namespace torvel::test {
namespace {

using HitBone = HumanBodyBones;

class DamageTest : public DismemberTestWorld {
protected:
    void SetUp() override
    {
        DismemberTestWorld::SetUp();
        makePerson([](DismemberManager& m) { m.initialHealth = 100.0f; });
        head = &addLimb(HitBone::Head, {.part = DAMAGETYPE::HEAD, .initialHealth = 50.0f});
        frames(2);
    }

    Vec3 headMiddle() const
    {
        return rigBone(HitBone::Head).find(HumanoidRig::kSegmentName)->transform().position();
    }

    GenericDismembering* head = nullptr;
};

TEST_F(DamageTest, ARayHurtsTheLimbItHitsAndPushesItsBody)
{
    SceneObject& gun = scene.createObject("Gun");
    auto& shot = gun.addComponent<Damage>();
    shot.damageAmount = 7.0f;
    // The ray starts three units in front of the head's drawn segment and points back at it. With
    // a multiplier of 1, the 7 damage takes the limb from 50 to 43 and the character from 100 to
    // 93.
    const Vec3 from = headMiddle() + Vec3(0, 0, 3);
    shot.TryFire(from, Vec3(0, 0, -1));
    EXPECT_EQ(shot.limbScript.get(), head);
    EXPECT_FLOAT_EQ(head->health, 43.0f);
    EXPECT_FLOAT_EQ(manager->GetHealth(), 93.0f);
    frames(1);
    // Negative z is the direction of the ray, so the head was pushed away from the shooter.
    EXPECT_LT(person.puppet->muscle(HitBone::Head)->body->velocity().z, -0.1f);

    shot.TryFire(from + Vec3(5, 0, 0), Vec3(0, 0, -1));  // into nothing: the last hit stands
    EXPECT_FLOAT_EQ(head->health, 43.0f);
}

TEST_F(DamageTest, ABodyThatStrikesALimbHurtsItByTheSpeedOfImpact)
{
    SceneObject& ball = scene.createObject("Ball");
    ball.transform().setPosition(headMiddle() + Vec3(0, 0, 0.6f));
    ball.addComponent<SphereCollider>().radius = 0.05f;
    auto& body = ball.addComponent<RigidBody>();
    body.setUseGravity(false);
    ball.addComponent<DamageOnCollision>();  // 0.5 a metre a second
    body.setVelocity(Vec3(0, 0, -8));
    // At 8 units a second the gap of 0.6 is crossed in under 0.1 s, so the hit falls well inside
    // this run. Its damage is 0.5 * 8 = 4.
    seconds(0.3f);
    EXPECT_NEAR(head->health, 50.0f - 4.0f, 0.5f);
}

} // namespace
} // namespace torvel::test
