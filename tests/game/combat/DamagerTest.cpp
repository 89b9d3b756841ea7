/*
 * Checks when a moving object such as a car hurts what it touches, and what the blow carries. The
 * fixture sets up a car that targets one layer and a townsperson on that layer; tests set the
 * victim's speed, build a contact from it and pass it straight to contactBegan. The speed that
 * counts is normally the struck body's own, with the contact's relative velocity used in the cases
 * listed for DamagerImpact.
 */
#include "game/combat/Damager.h"

#include "PropTestScene.h"
#include "platform/physics/LayerMask.h"

#include <gtest/gtest.h>

namespace torvel::test {
namespace {

constexpr int kDamagerTestPeopleLayer = 9;

class DamagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        carObject = &s.scene.createObject("Car");
        // Inactive until kind, owner, layers and sound are set, so the component does not start
        // half configured.
        carObject->setActive(false);
        carAudio = &carObject->addComponent<AudioSource>();
        damager = &carObject->addComponent<Damager>();
        damager->kind = HowAttackKind::Car;
        damager->whoes = s.player->ref();
        damager->targetLayers = LayerMask::bit(kDamagerTestPeopleLayer);
        damager->soundHit = propClip("car_hit");
        damager->canApplyDamage = true;
        carObject->setActive(true);
        // The victim's part must be on a layer in targetLayers, or contacts with it are ignored,
        // as the last test shows.
        taro.part->setLayer(kDamagerTestPeopleLayer);
        s.w.frame();
    }

    PropTestScene s;
    Struck taro = s.townsperson();
    SceneObject* carObject = nullptr;
    AudioSource* carAudio = nullptr;
    Damager* damager = nullptr;
};

TEST_F(DamagerTest, HurtsFromSevenMetresASecondWithKindAndAttacker)
{
    // The blow is speed times multiplier: at 7.0 this gives 14. The speed just below, 6.9, gives
    // no blow at all rather than a small one.
    damager->damageMultiplier = 2.0f;
    taro.moving(6.9f);
    damager->contactBegan(taro.contact());
    EXPECT_TRUE(taro.notes->received.empty());

    taro.moving(7.0f);
    // Taken before the contact, so it can be compared with the position sent in the blow.
    const Vec3 struckAt = taro.part->transform().position();
    damager->contactBegan(taro.contact());
    ASSERT_EQ(taro.notes->received.size(), 1u);
    const Args& message = taro.notes->received[0];
    EXPECT_FLOAT_EQ(DamageMessage::readBlow(message)->amount, 14.0f);
    EXPECT_EQ(DamageMessage::readBlow(message)->position, struckAt);
    const auto origin = DamageMessage::readOrigin(message);
    ASSERT_TRUE(origin);
    EXPECT_EQ(origin->kind, HowAttackKind::Car);
    EXPECT_EQ(origin->attacker.get(), s.player);
    EXPECT_EQ(playedOn(*carAudio), (std::vector<Played>{{"car_hit", 1.2f}}));

    damager->contactBegan(taro.contact());
    EXPECT_EQ(taro.notes->received.size(), 2u) << "no pause of its own: the victim's gate decides";
}

// A body the solver left slow counts at the impact speed only when that is
// asked for (a rider the train carries meets it at its speed); a far walker's
// body, carried as a stand-in, is never pushed to the striker's speed, so
// struck it counts as the body it stands in for would have moved.
struct ImpactCase {
    const char* name;
    bool useImpactSpeed;
    bool standIn;
    bool hurtAtImpact;
};

class DamagerImpact : public DamagerTest, public ::testing::WithParamInterface<ImpactCase> {};

TEST_P(DamagerImpact, HurtsAtTheImpactSpeedOnlyWhereItCounts)
{
    const ImpactCase& c = GetParam();
    damager->useImpactSpeed = c.useImpactSpeed;
    // The body's own speed stays below the limit of 7 throughout, so only the relative velocity
    // set on the contact can cause a blow.
    taro.moving(3.0f);
    taro.body->setStandIn(c.standIn);
    Contact struck = taro.contact();
    struck.relativeVelocity = Vec3(0.0f, 0.0f, 6.9f);
    damager->contactBegan(struck);
    // Even where the impact speed counts, it has to reach the same limit, so 6.9 hurts nobody in
    // any of the cases.
    EXPECT_TRUE(taro.notes->received.empty());

    // Above the limit: 8 times a multiplier counted as 1 gives a blow of 8 where the impact speed
    // counts, and nothing for the carried rider.
    struck.relativeVelocity = Vec3(0.0f, 0.0f, 8.0f);
    damager->contactBegan(struck);
    ASSERT_EQ(taro.notes->received.size(), c.hurtAtImpact ? 1u : 0u);
    if (c.hurtAtImpact) {
        EXPECT_FLOAT_EQ(DamageMessage::readBlow(taro.notes->received[0])->amount, 8.0f) << "an unset multiplier counts as 1";
    }
}

INSTANTIATE_TEST_SUITE_P(Bodies, DamagerImpact,
                         testing::Values(ImpactCase{"CarriedRider", false, false, false},
                                         ImpactCase{"ImpactSpeedAskedFor", true, false, true},
                                         ImpactCase{"StandIn", false, true, true}),
                         [](const testing::TestParamInfo<ImpactCase>& info) { return std::string(info.param.name); });

TEST_F(DamagerTest, SwitchedOffOtherLayerOrBodilessNeverHurts)
{
    // Far above the limit, so speed cannot be the reason that the contacts below do nothing.
    taro.moving(20.0f);
    damager->canApplyDamage = false;
    damager->contactBegan(taro.contact());
    // Each condition is put back before the next is broken, so every contact fails for one reason
    // only.
    damager->canApplyDamage = true;
    taro.part->setLayer(0);
    damager->contactBegan(taro.contact());
    taro.part->setLayer(kDamagerTestPeopleLayer);
    // A copy, so that clearing its body leaves the fixture's own pointer in place.
    Struck bodiless = taro;
    bodiless.body = nullptr;
    damager->contactBegan(bodiless.contact());
    EXPECT_TRUE(taro.notes->received.empty());
    EXPECT_TRUE(playedOn(*carAudio).empty());
}

} // namespace
} // namespace torvel::test
