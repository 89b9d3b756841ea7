/*
 * Checks how a carried prop turns a contact into a damage message. The prop needs a holder,
 * recognised by the tag of its root, and that holder must be in an attack state; a contact then
 * sends speed times multiplier to the struck character, plays sounds and starts a rest. The tests
 * set a speed, call contactBegan directly and read the received messages or the played clips. The
 * holder is refreshed by tick, so a changed tag needs a frame before it shows.
 */
#include "game/combat/PropExtend.h"

#include "PropTestScene.h"
#include "game/combat/HealthManager.h"
#include "game/people/PersonIndividualManager.h"
#include "platform/physics/LayerMask.h"
#include "platform/core/Language.h"

#include <gtest/gtest.h>

#include <functional>

namespace torvel::test {
namespace {

class PropExtendTest : public ::testing::Test {
protected:
    void SetUp() override { s.w.frame(); }  // started and the first holder check
    void TearDown() override { Language::resetToEnvironment(); }

    PropTestScene s;
    Struck taro = s.townsperson();
};

TEST_F(PropExtendTest, PunchSendsSpeedTimesMultiplierWithKindAndThePlayerAsAttacker)
{
    s.punching(true);
    taro.moving(3.0f);
    // contactBegan is called by hand, so the speed stays exactly what moving() set, with no
    // physics step in between.
    s.fist->contactBegan(taro.contact());

    ASSERT_EQ(taro.notes->received.size(), 1u);
    const Args& message = taro.notes->received[0];
    // Four entries: amount and position for readBlow, kind and attacker for readOrigin.
    ASSERT_EQ(message.size(), 4u);
    const auto blow = DamageMessage::readBlow(message);
    const auto origin = DamageMessage::readOrigin(message);
    ASSERT_TRUE(blow && origin);
    // Speed 3 times the fist's multiplier of 1.
    EXPECT_FLOAT_EQ(blow->amount, 3.0f);
    EXPECT_EQ(blow->position, taro.part->transform().position());
    EXPECT_EQ(origin->kind, HowAttackKind::Fist);
    EXPECT_EQ(origin->attacker.get(), s.player);
}

TEST_F(PropExtendTest, RestsForOnePointTwoSecondsAfterAHit)
{
    s.punching(true);
    taro.moving(3.0f);
    s.fist->contactBegan(taro.contact());
    s.seconds(1.0f);
    s.fist->contactBegan(taro.contact());
    EXPECT_EQ(taro.notes->received.size(), 1u) << "a second blow within the rest";
    EXPECT_FALSE(s.fist->isReadyApplyDamage());

    // 1.0 + 0.22 = 1.22 s since the blow, just past the 1.2 s rest. Had the refused contact
    // restarted the rest, only 0.22 s would have passed and this one would be refused too.
    s.seconds(0.22f);
    s.fist->contactBegan(taro.contact());
    EXPECT_EQ(taro.notes->received.size(), 2u) << "ready again after 1.2 s";
}

TEST_F(PropExtendTest, BatScalesTheAmountByItsMultiplier)
{
    s.fist->damageMultiplier = 2.0f;
    s.fist->propIdentify = HowAttackKind::Bat;
    s.punching(true);
    taro.moving(3.0f);
    s.fist->contactBegan(taro.contact());

    ASSERT_EQ(taro.notes->received.size(), 1u);
    EXPECT_FLOAT_EQ(DamageMessage::readBlow(taro.notes->received[0])->amount, 6.0f);
    EXPECT_EQ(DamageMessage::readOrigin(taro.notes->received[0])->kind, HowAttackKind::Bat);
}

// One way to spoil a contact that would otherwise hurt. arrange runs after the punch and the speed
// are set, so it can undo either.
struct Miss {
    const char* what;
    std::function<void(PropTestScene&, Struck&)> arrange;
};

class PropExtendMissTest : public PropExtendTest, public ::testing::WithParamInterface<Miss> {};

TEST_P(PropExtendMissTest, SendsNothing)
{
    s.punching(true);
    taro.moving(3.0f);
    GetParam().arrange(s, taro);
    s.w.frame();  // the holder is refreshed by tick
    s.fist->contactBegan(taro.contact());
    EXPECT_TRUE(taro.notes->received.empty());
    EXPECT_TRUE(s.fist->isReadyApplyDamage()) << "a miss does not start the rest";
}

// Being held is a matter of the root's tag, so LyingOnTheGround changes the tag and leaves the
// fist where it is. StruckAStillBody gives 0 times the multiplier, an amount of 0, which sends no
// message.
INSTANTIATE_TEST_SUITE_P(
    Rules, PropExtendMissTest,
    ::testing::Values(
        Miss{"NotInAnAttackState", [](PropTestScene& s, Struck&) { s.punching(false); }},
        Miss{"StruckAProp", [](PropTestScene&, Struck& t) { t.part->setTag(PropExtend::kPropsTag); }},
        Miss{"LyingOnTheGround",
             [](PropTestScene& s, Struck&) { s.player->setTag(MyCommon::defaultTag); }},
        Miss{"StruckAStillBody", [](PropTestScene&, Struck& t) { t.moving(0.0f); }},
        Miss{"StruckNoBody", [](PropTestScene&, Struck& t) { t.body = nullptr; }}),
    [](const auto& info) { return std::string(info.param.what); });

// A character never hurts itself, and is told apart by object, not by name:
// spawned townspeople share names, and each must be able to hurt the others.
struct SelfHit {
    const char* what;
    // The Struck comes back by value, but its members point into the scene, so the copy still
    // reads the same notes.
    std::function<Struck(PropTestScene&, Struck&)> struck;
    bool hurts;
};

class PropExtendSelfHitTest : public PropExtendTest, public ::testing::WithParamInterface<SelfHit> {};

TEST_P(PropExtendSelfHitTest, HurtsEveryRootButItsOwn)
{
    s.punching(true);
    Struck target = GetParam().struck(s, taro);
    target.moving(3.0f);
    s.w.frame();
    s.fist->contactBegan(target.contact());
    EXPECT_EQ(target.notes->received.size(), GetParam().hurts ? 1u : 0u);
    EXPECT_EQ(s.fist->isReadyApplyDamage(), !GetParam().hurts) << "only a blow starts the rest";
}

INSTANTIATE_TEST_SUITE_P(
    Rules, PropExtendSelfHitTest,
    ::testing::Values(SelfHit{"ItsOwnHoldersBody", [](PropTestScene& s, Struck&) { return s.partOf(*s.player); },
                              false},
                      SelfHit{"ANamesakeOfItsHolder",
                              [](PropTestScene&, Struck& t) {
                                  // Taro now carries the player's name but is still another
                                  // object, so a check by name would spare him.
                                  t.root->setName(MyCommon::playerRootName);
                                  return t;
                              },
                              true}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(PropExtendTest, HolderIsTheRootWhoseTagContainsPlayer)
{
    struct Case {
        const char* tag;
        bool held;
    };
    // The match is on part of the tag and is case-sensitive: PlayerCar contains Player, player
    // does not.
    for (const Case& c : {Case{"Player", true}, Case{"PlayerAI", true}, Case{"PlayerCar", true},
                          Case{"Untagged", false}, Case{"player", false}}) {
        s.player->setTag(c.tag);
        s.w.frame();
        EXPECT_EQ(s.fist->currentWhoHaving() == s.player, c.held) << c.tag;
    }
}

TEST_F(PropExtendTest, PlayerNamedOtherwiseDoesNotAttackByTheAnimation)
{
    // The tag is left alone, so the fist still has its holder; the name alone keeps the punch
    // animation from counting as an attack.
    s.player->setName("Player2");
    s.punching(true);
    s.w.frame();
    EXPECT_FALSE(s.fist->IsHolderAttacking());
}

TEST_F(PropExtendTest, NameFollowsTheSystemLanguage)
{
    s.fist->propName = "バット";
    s.fist->propNameEnglish = "Bat";
    Language::set(SystemLanguage::Japanese);
    EXPECT_EQ(s.fist->GetPropName(), "バット");
    Language::set(SystemLanguage::Chinese);
    EXPECT_EQ(s.fist->GetPropName(), "Bat");
}

// The fist's own sound: proper targets (tag "HumanParts", or layer 8 here)
// sound by the amount; anything else sounds weak however hard it is hit.
struct OwnSound {
    const char* what;
    const char* tag;
    int layer;
    float speed;
    const char* clip;  // "" for none
};

class PropExtendSoundTest : public PropExtendTest, public ::testing::WithParamInterface<OwnSound> {};

TEST_P(PropExtendSoundTest, PlaysOnItsOwnSourceAtOnePointFive)
{
    const OwnSound& c = GetParam();
    // bit(8) is the mask 256, so layer 8 is a proper target and layer 0 is not.
    s.fist->targetLayers = LayerMask::bit(8);
    taro.part->setTag(c.tag);
    taro.part->setLayer(c.layer);
    s.punching(true);
    taro.moving(c.speed);
    s.fist->contactBegan(taro.contact());

    std::vector<Played> expected;
    // An empty clip name leaves the list empty, so the comparison then demands that nothing was
    // played.
    if (*c.clip)
        expected.push_back({c.clip, PropExtend::kOwnSourceVolume});
    EXPECT_EQ(playedOn(*s.fistAudio), expected);
}

// With a multiplier of 1 the amount equals the speed. 5.0 meets the threshold exactly and is
// strong, 1.0 is weak, 0.1 stays under 0.2 and is silent. The 60.0 case has neither the tag nor
// the layer, so it sounds weak although it is far above 5.
INSTANTIATE_TEST_SUITE_P(
    Amounts, PropExtendSoundTest,
    ::testing::Values(OwnSound{"StrongOnTargetTag", "HumanParts", 0, 6.0f, "punch"},
                      OwnSound{"StrongAtExactlyVelocityHit", "HumanParts", 0, 5.0f, "punch"},
                      OwnSound{"WeakBelowVelocityHit", "HumanParts", 0, 1.0f, "punch_low"},
                      OwnSound{"NoneBelowPointTwo", "HumanParts", 0, 0.1f, ""},
                      OwnSound{"StrongOnTargetLayer", "Untagged", 8, 6.0f, "punch"},
                      OwnSound{"WeakOnAnythingElseHoweverHard", "Untagged", 0, 60.0f, "punch_low"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(PropExtendTest, WithoutItsOwnSourcePlaysAtItsPosition)
{
    // This prop gets no AudioSource, which forces the fallback to a one-shot object placed at the
    // prop.
    SceneObject& bat = s.scene.createObject("Bat", s.hand);
    auto& prop = bat.addComponent<PropExtend>();
    prop.soundLowHit = propClip("bat_low");
    s.w.frame();
    s.punching(true);
    taro.moving(3.0f);
    prop.contactBegan(taro.contact());

    SceneObject* oneShot = s.scene.find(AudioSource::kOneShotObjectName);
    ASSERT_NE(oneShot, nullptr);
    const AudioSource& atPoint = *oneShot->getComponent<AudioSource>();
    ASSERT_TRUE(atPoint.clip());
    EXPECT_EQ(atPoint.clip()->name(), "bat_low");
    EXPECT_EQ(oneShot->transform().position(), bat.transform().position());
    EXPECT_FLOAT_EQ(atPoint.volume(), 1.0f) << "asked for 1.6; a source tops out at full volume";
}

TEST_F(PropExtendTest, PlaysTheStruckMaterialSound)
{
    taro.part->setTag("Breakable_Glass");
    s.punching(true);
    taro.moving(3.0f);
    s.fist->contactBegan(taro.contact());
    // The material sound goes to a different source from the fist's own. The whole list is
    // compared, so a second clip would fail the test.
    EXPECT_EQ(playedOn(*s.hitSoundAudio), (std::vector<Played>{{"hit_glass", 1.0f}}));
}

// A townsperson's prop attacks while that person is alive and in an attack
// state; its blows name the person as attacker.
TEST_F(PropExtendTest, TownspersonPropAttacksWhileThePersonIsAliveAndAttacking)
{
    SceneObject& jiro = s.scene.createObject("Jiro");
    jiro.setTag(MyCommon::npcTag);
    // Inactive until the whole tree stands, so the health of 100 is set before the components
    // start.
    jiro.setActive(false);
    auto& health = jiro.addComponent<HealthManager>();
    health.health = 100.0f;
    jiro.addComponent<PersonIndividualManager>();
    SceneObject& body = s.scene.createObject("Body", &jiro);
    auto& anim = body.addComponent<Animator>();
    anim.setController(propController());
    SceneObject& hand = s.scene.createObject("Hand", &body);
    auto& kick = hand.addComponent<PropExtend>();
    kick.propIdentify = HowAttackKind::Kick;
    jiro.setActive(true);
    s.w.frame();
    taro.moving(2.0f);

    kick.contactBegan(taro.contact());
    EXPECT_TRUE(taro.notes->received.empty()) << "not in an attack state";

    // No frame runs between Play and the contact, so the animator's state has to be read at the
    // contact itself, not taken from the last tick.
    anim.Play(kPunchState);
    kick.contactBegan(taro.contact());
    ASSERT_EQ(taro.notes->received.size(), 1u);
    EXPECT_EQ(DamageMessage::readOrigin(taro.notes->received[0])->attacker.get(), &jiro);
    EXPECT_EQ(DamageMessage::readOrigin(taro.notes->received[0])->kind, HowAttackKind::Kick);

    // Longer than the 1.2 s rest, so the refusal below cannot come from it.
    s.seconds(1.3f);
    health.m_currentHealth = 0.0f;
    kick.contactBegan(taro.contact());
    EXPECT_EQ(taro.notes->received.size(), 1u) << "a knocked-out person's prop hurts nothing";
}

// A townsperson's fist rides a hand that hangs inside the body's own capsule;
// physics between the two would shove the body across the ground every step.
TEST_F(PropExtendTest, AFistInsideItsOwnBodyDoesNotShoveIt)
{
    SceneObject& jiro = s.scene.createObject("Jiro");
    jiro.setTag(MyCommon::npcTag);
    jiro.setActive(false);
    jiro.addComponent<HealthManager>().health = 100.0f;
    SceneObject& body = s.scene.createObject("Body", &jiro);
    body.transform().setPosition(Vec3(-10.0f, 0.0f, 0.0f));
    body.addComponent<SphereCollider>().radius = 0.3f;
    auto& bodyPhysics = body.addComponent<RigidBody>();
    // Without gravity, a shift of the body points to a push from the fist.
    bodyPhysics.useGravity = false;
    SceneObject& hand = s.scene.createObject("Fist", &body);
    // The centres are 0.25 apart and the radii add up to 0.4, so the two spheres overlap from the
    // start.
    hand.transform().setLocalPosition(Vec3(0.25f, 0.0f, 0.0f));
    hand.addComponent<SphereCollider>().radius = 0.1f;
    auto& handPhysics = hand.addComponent<RigidBody>();
    // A kinematic body does not yield, so a collision response would move the body alone.
    handPhysics.isKinematic = true;
    handPhysics.useGravity = false;
    hand.addComponent<PropExtend>();
    jiro.setActive(true);
    s.seconds(0.5f);
    EXPECT_LT(glm::distance(body.transform().position(), Vec3(-10.0f, 0.0f, 0.0f)), 1e-3f);
    EXPECT_LT(glm::length(bodyPhysics.velocity()), 1e-3f);
}

} // namespace
} // namespace torvel::test
