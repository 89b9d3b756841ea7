/*
 * Plays a ride from both ends: the offer at the door, getting in, getting out, and the sounds in
 * between. Most tests go through the scene as a player would, walking to the door and tapping
 * buttons, then check everything that changes hands: the player object, the camera and listener,
 * the panels, the damage and the records. The language and sound tests call the trigger's own
 * methods instead, to control the exact moment. Each test gets a freshly built car scene.
 */
#include "game/transport/RideVehicleTrigger.h"

#include "CarTestScene.h"
#include "game/combat/PropTestScene.h"
#include "platform/core/Language.h"

#include <gtest/gtest.h>

namespace torvel::test {
namespace {

class RideVehicleTriggerTest : public ::testing::Test {
protected:
    // The car scene is a member and so is already built when this runs. That is early enough,
    // because the line naming the car is composed later, when the player reaches the door.
    void SetUp() override { Language::set(SystemLanguage::English); }
    void TearDown() override { Language::resetToEnvironment(); }

    void getIn()
    {
        car.walkToDoor();
        car.tap(touch::kGetInBtn);
    }

    CarTestScene car;
    // Refers into car, so it has to be declared after it.
    SceneObject& player = *car.h.player.root;
};

TEST_F(RideVehicleTriggerTest, OnlyThePlayerAtTheDoorIsOfferedTheCar)
{
    EXPECT_FALSE(car.getInBtn->activeSelf());
    // Given the same collider and kinematic body as the player, so the physics sees no difference
    // and only who it is can decide that the car is not offered.
    TestCharacter taro = car.h.person();
    taro.body->addComponent<SphereCollider>().radius = 0.3f;
    taro.body->addComponent<RigidBody>().isKinematic = true;
    taro.root->transform().setPosition(car.door->transform().position());
    car.frames(2);
    EXPECT_FALSE(car.ride->isRideReady()) << "a townsperson at the door";

    car.walkToDoor();
    EXPECT_TRUE(car.ride->isRideReady());
    EXPECT_TRUE(car.getInBtn->activeSelf());
    EXPECT_EQ(car.info->text, std::string(kCarTestName) + "\n<Press GetIn>");

    car.walkTo({-20, 0.5f, 0});
    EXPECT_FALSE(car.getInBtn->activeSelf());
    EXPECT_EQ(car.info->text, "");
}

TEST_F(RideVehicleTriggerTest, TheCarIsNamedInTheGamesLanguage)
{
    car.ride->nameJapanese = "赤いタクシー";
    Language::set(SystemLanguage::Japanese);
    car.ride->ShowRideInfo();
    // Only the first line, the name, is compared; the prompt after the line break is left out.
    EXPECT_EQ(car.info->text.substr(0, car.info->text.find('\n')), "赤いタクシー");
    Language::set(SystemLanguage::English);
    car.ride->ShowRideInfo();
    EXPECT_EQ(car.info->text, std::string(kCarTestName) + "\n<Press GetIn>");
}

TEST_F(RideVehicleTriggerTest, GettingInHandsTheCarToThePlayer)
{
    getIn();
    ASSERT_TRUE(car.ride->nowRiding);
    EXPECT_FALSE(player.activeSelf());
    EXPECT_EQ(player.transform().parentObject(), car.car) << "the hidden player travels with the car";
    EXPECT_EQ(car.car->tag(), MyCommon::playerCarTag);
    EXPECT_TRUE(car.camera->activeSelf());
    EXPECT_FALSE(car.dummyTyre->activeSelf());
    EXPECT_TRUE(car.listener->isEnabled());
    EXPECT_TRUE(car.panelVehicle->activeSelf());
    EXPECT_FALSE(car.panelWalk->activeSelf());
    EXPECT_TRUE(car.damager->canApplyDamage);
    EXPECT_EQ(car.info->text, "");
    EXPECT_TRUE(car.h.records->IsDoneGetInCar());

    car.car->sendMessage(DamageMessage::kApplyDamage, blow(10.0f, HowAttackKind::NonPlayer));
    // Full health is 1000, as the getting-out test reads it, so a blow of 10 on the car costs the
    // driver 70.
    EXPECT_FLOAT_EQ(car.h.player.health->GetCurrentHealth(), 930.0f) << "a blow on the car reaches the driver";
}

TEST_F(RideVehicleTriggerTest, GettingOutPutsThePlayerAtTheDoorFacingAboutAndParksTheCar)
{
    getIn();
    car.stick({0.0f, 1.0f});
    car.seconds(2.0f);
    car.stick({0.0f, 0.0f});
    // Taken before the tap, which runs two frames while the car may still be rolling; the
    // tolerance of 0.5 below allows for that.
    const Vec3 doorAt = car.door->transform().position();
    car.tap(touch::kGetOffBtn);

    EXPECT_FALSE(car.ride->nowRiding);
    EXPECT_TRUE(player.activeSelf());
    EXPECT_EQ(player.transform().parentObject(), nullptr);
    EXPECT_LT(glm::length(player.transform().position() - doorAt), 0.5f) << "the car rolls on a little";
    const Quat facing = player.transform().localRotation();
    // A half turn about the vertical has y at 1 or -1 and the rest at 0. Both signs are the same
    // rotation, so the size alone is compared. The player has no parent by now, so the local
    // rotation is also the one in the world.
    EXPECT_FLOAT_EQ(std::abs(facing.y), 1.0f) << "a half turn about the vertical, whatever way the car faced";
    EXPECT_EQ(car.car->tag(), MyCommon::defaultTag);
    EXPECT_FALSE(car.camera->activeSelf());
    EXPECT_FALSE(car.listener->isEnabled());
    EXPECT_TRUE(car.panelWalk->activeSelf());
    EXPECT_FALSE(car.damager->canApplyDamage);
    EXPECT_TRUE(car.ride->isRideReady()) << "still standing at the door";
    EXPECT_EQ(car.info->text, std::string(kCarTestName) + "\n<Press GetIn>");

    // The same blow that reached the driver during the ride must now cost the player nothing.
    car.car->sendMessage(DamageMessage::kApplyDamage, blow(10.0f, HowAttackKind::NonPlayer));
    EXPECT_FLOAT_EQ(car.h.player.health->GetCurrentHealth(), 1000.0f);
}

TEST_F(RideVehicleTriggerTest, GetInAndGetOffInOneFrameGetsInAndOutAgain)
{
    car.walkToDoor();
    // Both buttons go down before a single frame runs, so that one frame has to handle getting in
    // and then getting off. The ride is over at once, yet it still counts as a ride in the
    // records.
    car.input->press(std::string(touch::kGetInBtn));
    car.input->press(std::string(touch::kGetOffBtn));
    car.frames(1);
    EXPECT_FALSE(car.ride->nowRiding);
    EXPECT_TRUE(player.activeSelf());
    EXPECT_TRUE(car.h.records->IsDoneGetInCar());
}

TEST_F(RideVehicleTriggerTest, EngineSoundWhenMovingOffDrivingSoundAfterAndAStopCutsIt)
{
    getIn();
    AudioSource& audio = *car.engine;
    // Speeds are set by hand and no frame runs between the steps, so physics cannot alter them
    // before PlaySound reads them.
    car.carBody->setVelocity({0, 0, 0});
    car.ride->PlaySound();
    EXPECT_FALSE(audio.isPlaying());

    car.carBody->setVelocity({0, 0, 3});
    car.ride->PlaySound();
    EXPECT_EQ(playedOn(audio), (std::vector<Played>{{"engine", 1.0f}}));

    // Stands for the engine clip having come to its end. The car is still moving, so the next call
    // goes on to the driving sound.
    audio.Stop();
    car.ride->PlaySound();
    EXPECT_EQ(playedOn(audio), (std::vector<Played>{{"driving", 1.5f}}));

    // Standing still does more than silence the source: it also starts the sequence afresh, so the
    // next movement begins with the engine clip and not the driving one.
    car.carBody->setVelocity({0, 0, 0});
    car.ride->PlaySound();
    EXPECT_FALSE(audio.isPlaying());
    car.carBody->setVelocity({0, 0, 3});
    car.ride->PlaySound();
    EXPECT_EQ(playedOn(audio), (std::vector<Played>{{"engine", 1.0f}})) << "moving off again starts the engine";
}

} // namespace
} // namespace torvel::test
