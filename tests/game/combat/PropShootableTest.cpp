/*
 * Checks a thrown shot, which hurts what it touches without needing a holder or an attack state. A
 * contact sends speed times multiplier with the struck position, logs the hit, plays the shot's
 * own sound and the material sound, and starts a 0.2 s rest. The player's own body and colliders
 * without a rigid body are passed over. The tests set a speed and call contactBegan directly.
 */
#include "game/combat/PropShootable.h"

#include "PropTestScene.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

namespace torvel::test {
namespace {

class PropShootableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        shotObject = &s.scene.createObject("Fireball");
        shotObject->setActive(false);
        shot = &shotObject->addComponent<PropShootable>();
        shot->damageMultiplier = 2.0f;
        shot->targetTag = "HumanParts";
        shot->soundLowHit = propClip("shot_low");
        shot->soundHit = propClip("shot");
        shot->velocityHit = 5.0f;
        // Activated last, so the shot starts with its multiplier, target tag and clips in place.
        shotObject->setActive(true);
        s.w.frame();
    }

    PropTestScene s;
    Struck taro = s.townsperson();
    SceneObject* shotObject = nullptr;
    PropShootable* shot = nullptr;
};

TEST_F(PropShootableTest, SendsAmountAndPositionOnlyAndRestsForPointTwoSeconds)
{
    taro.moving(3.0f);
    // Taken before the contact, because the 0.1 s that follow let the moving body travel on.
    const Vec3 struckAt = taro.part->transform().position();
    shot->contactBegan(taro.contact());
    s.seconds(0.1f);
    shot->contactBegan(taro.contact());

    ASSERT_EQ(taro.notes->received.size(), 1u) << "touching twice within 0.2 s hurts once";
    const Args& message = taro.notes->received[0];
    EXPECT_EQ(message.size(), 2u) << "no kind: only the player's health takes it";
    EXPECT_FLOAT_EQ(DamageMessage::readBlow(message)->amount, 6.0f);
    EXPECT_EQ(DamageMessage::readBlow(message)->position, struckAt);

    // 0.1 + 0.12 = 0.22 s since the blow, past the rest of 0.2 s; the refused touch at 0.1 s must
    // not have restarted it.
    s.seconds(0.12f);
    shot->contactBegan(taro.contact());
    EXPECT_EQ(taro.notes->received.size(), 2u);
}

TEST_F(PropShootableTest, NeverHurtsThePlayerWhoThrewItButHurtsItsNamesake)
{
    Struck self = s.partOf(*s.player);
    self.moving(3.0f);
    shot->contactBegan(self.contact());
    EXPECT_TRUE(self.notes->received.empty());
    EXPECT_TRUE(shot->isReadyApplyDamage());

    // Same name as the player but another root, so it must be hurt. No wait is needed, as the
    // contact with the player started no rest.
    Struck namesake = s.character(MyCommon::playerRootName, MyCommon::npcTag, {-10, 0, 0});
    namesake.moving(3.0f);
    shot->contactBegan(namesake.contact());
    EXPECT_EQ(namesake.notes->received.size(), 1u);
}

TEST_F(PropShootableTest, LogsWhoWasHitByWhat)
{
    std::vector<std::string> lines;
    const Log::Sink previous =
        Log::setSink([&](LogLevel, std::string_view message, std::string_view) {
            if (message.starts_with("[Shooter]"))
                lines.emplace_back(message);
        });
    taro.moving(1.5f);
    shot->contactBegan(taro.contact());
    // Restored before the checks: ASSERT_EQ returns early on failure, and the sink would then keep
    // a reference to the destroyed lines.
    Log::setSink(previous);

    ASSERT_EQ(lines.size(), 1u);
    // Speed 1.5 times multiplier 2 gives the 3 in the text.
    EXPECT_EQ(lines[0], "[Shooter] [Taro の Arm が攻撃された! Damage=> 3] by [Fireball の Fireball]");
}

TEST_F(PropShootableTest, PlaysItsOwnSoundAtItsPositionAndTheMaterialSound)
{
    taro.part->setTag("HumanParts");
    taro.moving(3.0f);  // amount 6: strong on a proper target
    shot->contactBegan(taro.contact());

    SceneObject* oneShot = s.scene.find(AudioSource::kOneShotObjectName);
    ASSERT_NE(oneShot, nullptr);
    const AudioSource& atPoint = *oneShot->getComponent<AudioSource>();
    ASSERT_TRUE(atPoint.clip());
    EXPECT_EQ(atPoint.clip()->name(), "shot");
    EXPECT_FLOAT_EQ(atPoint.volume(), 1.0f);
    EXPECT_EQ(playedOn(*s.hitSoundAudio), (std::vector<Played>{{"hit_flesh", 1.0f}}));
}

TEST_F(PropShootableTest, BodilessColliderIsIgnored)
{
    taro.body = nullptr;
    shot->contactBegan(taro.contact());
    EXPECT_TRUE(taro.notes->received.empty());
}

} // namespace
} // namespace torvel::test
