/*
 * Exercises an attack volume by handing it struck colliders directly and reading what the victim
 * received, how its body moved and which clips played. The fixture builds one volume and one
 * townsperson; a test arms the volume with Shoot, enters a collider and, where timing matters,
 * lets scene time pass. Together the tests cover arming, tag and body filtering, the pause after a
 * hit, the two forms of damage message and hiding or showing the object.
 */
#include "game/combat/AttackBase.h"

#include "PropTestScene.h"
#include "platform/physics/SphereCollider.h"
#include "support/ExpectNear.h"

#include <gtest/gtest.h>

namespace torvel::test {
namespace {

class AttackBaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        volumeObject = &s.scene.createObject("MagicShot");
        // The object stays inactive while it is put together, so the volume first becomes active
        // with its power and clips already set.
        volumeObject->setActive(false);
        audio = &volumeObject->addComponent<AudioSource>();
        volume = &volumeObject->addComponent<AttackBase>();
        volume->weaponPower = 20;
        volume->hitSE = propClip("magic_hit");
        volume->swingSE = propClip("magic_launch");
        volumeObject->setActive(true);
        taro.part->setTag(MyCommon::npcTag);  // a person's part carries the person's tag
        s.w.frame();
    }

    // Calls the volume's entry point without any real overlap, so positions do not decide whether
    // a hit happens. The part must carry a SphereCollider, since the result is dereferenced.
    void enter(const Struck& struck) { volume->zoneEntered(*struck.part->getComponent<SphereCollider>()); }

    PropTestScene s;
    // Built from s, so it has to be declared after it: members are initialised in declaration
    // order.
    Struck taro = s.townsperson();
    SceneObject* volumeObject = nullptr;
    AudioSource* audio = nullptr;
    AttackBase* volume = nullptr;
};

// The first entry must leave neither a message nor a sound; the identical entry after Shoot gets
// through, so arming is the only difference between the two.
TEST_F(AttackBaseTest, UnarmedVolumeIgnoresEverythingUntilShoot)
{
    enter(taro);
    EXPECT_TRUE(taro.notes->received.empty());
    EXPECT_TRUE(playedOn(*audio).empty());

    volume->Shoot();
    EXPECT_TRUE(volume->attackEnable);
    EXPECT_EQ(playedOn(*audio), (std::vector<Played>{{"magic_launch", 1.0f}}));
    enter(taro);
    EXPECT_EQ(taro.notes->received.size(), 1u);
}

TEST_F(AttackBaseTest, HurtsAPersonWithFiftyAtItsPositionAndPushesAlongItsForward)
{
    // A quarter turn about Y takes the forward axis from +Z to +X, so a push along the world's Z
    // instead of the volume's forward would be caught.
    volumeObject->transform().setRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)));  // forward +X
    volume->Shoot();
    // Read before the blow, because the blow sets the body moving.
    const Vec3 at = taro.part->transform().position();
    enter(taro);

    ASSERT_EQ(taro.notes->received.size(), 1u);
    const Args& message = taro.notes->received[0];
    ASSERT_EQ(message.size(), 2u) << "no kind: only the player's health takes a weapon's blow";
    ASSERT_TRUE(message[0].is<int>());
    // The hurt is 50 although weaponPower is 20; the power shows in the push instead, 20 times 0.2
    // giving the speed of 4 checked below.
    EXPECT_EQ(*message[0].as<int>(), 50);
    EXPECT_EQ(DamageMessage::readBlow(message)->position, at);
    expectNear(taro.body->velocity(), Vec3(4.0f, 0.0f, 0.0f));
    EXPECT_EQ(playedOn(*audio).back().clip, "magic_hit");
}

TEST_F(AttackBaseTest, BreakableIsPushedByPowerTimesPointTwoAndNeverHurt)
{
    taro.part->setTag("breakable glass");
    volume->Shoot();
    enter(taro);

    EXPECT_TRUE(taro.notes->received.empty());
    // The volume is not rotated here, so the push of 20 times 0.2 goes along +Z.
    expectNear(taro.body->velocity(), Vec3(0.0f, 0.0f, 4.0f));
    EXPECT_TRUE(volume->isHit());
}

// The leg gets its own tag, collider and body under the same root, so that it would qualify as a
// target and only the pause can turn it away.
TEST_F(AttackBaseTest, PausesOneSecondAfterAHitThenHitsAgain)
{
    SceneObject& leg = s.scene.createObject("Leg", taro.root);
    leg.setTag(MyCommon::npcTag);
    leg.addComponent<SphereCollider>().radius = 0.1f;
    leg.addComponent<RigidBody>().useGravity = false;
    volume->Shoot();
    enter(taro);
    s.seconds(0.9f);
    volume->zoneEntered(*leg.getComponent<SphereCollider>());
    EXPECT_EQ(taro.notes->received.size(), 1u) << "a second collider of the same person within a second";

    // Brings the time since the hit to 1.1 seconds, just past the pause.
    s.seconds(0.2f);
    enter(taro);
    EXPECT_EQ(taro.notes->received.size(), 2u);
}

TEST_F(AttackBaseTest, SkipsCollidersWithoutBodyOrWithAnotherTag)
{
    struct Case {
        const char* tag;
        bool body;
    };
    // Each case breaks exactly one condition: the first has a body but the wrong tag, the second
    // the right tag but no body.
    for (const Case& c : {Case{"Untagged", true}, Case{MyCommon::npcTag, false}}) {
        Struck other = s.character("Other", c.tag, {20, 0, 0});
        // enter uses only the part's collider, so nothing reads other.body after this.
        if (!c.body)
            s.scene.removeComponent(*other.body);
        s.w.frame();
        volume->Shoot();
        enter(other);
        EXPECT_TRUE(other.notes->received.empty()) << c.tag;
        EXPECT_FALSE(volume->isHit()) << c.tag;
    }
}

// Unlike the plain volume above, one with an attackKind sends a message from which kind and
// attacker can be read, with blowAmount as the hurt in place of the fixed 50.
TEST_F(AttackBaseTest, PlayersMagicNamesItsKindAndThePlayerSoTownspeopleTakeIt)
{
    volume->attackKind = HowAttackKind::Fist;
    volume->blowAmount = 3.0f;
    volume->Shoot();
    enter(taro);

    ASSERT_EQ(taro.notes->received.size(), 1u);
    const std::optional<DamageMessage::Origin> origin = DamageMessage::readOrigin(taro.notes->received[0]);
    ASSERT_TRUE(origin);
    EXPECT_EQ(origin->kind, HowAttackKind::Fist);
    EXPECT_EQ(origin->attacker.get(), s.player);
    const std::optional<DamageMessage::Blow> blow = DamageMessage::readBlow(taro.notes->received[0]);
    ASSERT_TRUE(blow);
    EXPECT_FLOAT_EQ(blow->amount, 3.0f) << "the player's volume sends its own amount";
}

// Guards against a pause flag that only the interrupted routine would have cleared. Shoot is not
// called again, so the volume must also still be armed when it is shown.
TEST_F(AttackBaseTest, PooledCopyShownAgainIsNotLeftPausing)
{
    volume->Shoot();
    enter(taro);
    volumeObject->setActive(false);  // given back mid-pause: the routine ends with it
    s.seconds(1.5f);
    volumeObject->setActive(true);
    enter(taro);
    EXPECT_EQ(taro.notes->received.size(), 2u);
}

TEST_F(AttackBaseTest, HideObjectHidesOnlyChildrenAndShowObjectShowsBoth)
{
    SceneObject& model = s.scene.createObject("Model", volumeObject);
    volume->HideObject();
    EXPECT_TRUE(volumeObject->activeSelf());
    EXPECT_FALSE(model.activeSelf());

    // HideObject left the volume's own object active, so it is switched off by hand to show that
    // ShowObject brings back both.
    volumeObject->setActive(false);
    volume->ShowObject();
    EXPECT_TRUE(volumeObject->activeSelf());
    EXPECT_TRUE(model.activeSelf());
}

} // namespace
} // namespace torvel::test
