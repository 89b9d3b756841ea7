/*
 * Takes a train through a stop, a departure, a run and an arrival, and checks what this does to
 * its doors, sounds and passengers. The fixture puts stations, train and seat in place before the
 * world starts, and each test then advances that world by seconds or frames. One test waits for
 * the train to leave by itself, while others call Departure or Arrival directly to reach a single
 * step. Results are read from the train's own state, the clips played on its audio source, the
 * door triggers and the positions of objects.
 */
#include "game/transport/TrainManager.h"

#include "game/combat/HealthTestWorld.h"
#include "game/combat/PropTestScene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/puppet/RagdollPuppet.h"

#include <gtest/gtest.h>

namespace torvel::test {
namespace {

// The only layer has a single state, so a door trigger has no other state to lead to. The tests
// look at the triggers themselves rather than at any door animation.
std::shared_ptr<const AnimatorController> trainTestDoorController()
{
    auto asset = std::make_shared<AnimatorController>();
    asset->name = "TrainTestDoors";
    asset->parameters.push_back({TrainManager::kDoorOpenTrigger, ParameterType::Trigger, 0.0f});
    asset->parameters.push_back({TrainManager::kDoorCloseTrigger, ParameterType::Trigger, 0.0f});
    LayerDef layer;
    layer.name = "Doors";
    layer.states.push_back(StateDef{"Still", "", {}, -1, 1.0f, -1, true, {}});
    asset->layers.push_back(layer);
    asset->finish();
    return asset;
}

// Two stations 100 m apart along z and a train standing at the first, with a
// passenger volume 4 m long; the player's seat has two colliders on one object.
class TrainManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        stationFrom = &h.w.scene.createObject("StationFrom");
        stationTo = &h.w.scene.createObject("StationTo");
        stationTo->transform().setPosition({0, 0, 100});
        buildTrain();
        buildSeat();
        h.start();
    }

    void buildTrain()
    {
        trainObject = &h.w.scene.createObject("Train");
        // The object stays inactive while it is built, so the train comes to life with its speed,
        // stations and sounds already set.
        trainObject->setActive(false);
        trainObject->addComponent<RigidBody>().isKinematic = true;
        auto& volume = trainObject->addComponent<BoxCollider>();
        volume.size = {3, 3, 4};
        volume.isTrigger = true;
        audio = &trainObject->addComponent<AudioSource>();
        anim = &trainObject->addComponent<Animator>();
        anim->setController(trainTestDoorController());
        train = &trainObject->addComponent<TrainManager>();
        train->soundDoorOpen = testClip("door_open");
        train->soundDoorClose = testClip("door_close");
        train->soundDeparture = testClip("departure");
        train->soundRunning = testClip("running");
        train->soundArrival = testClip("arrival");
        train->maxSpeed = 0.3f;
        // The train begins at its own destination. By the time it runs, the destination must have
        // changed to the other station.
        train->destination = stationFrom->ref();
        train->stationFrom = stationFrom->ref();
        train->stationTo = stationTo->ref();
        train->m_trainObject = trainObject->ref();
        trainObject->setActive(true);
    }

    // Far from the train until a test walks it in.
    void buildSeat()
    {
        seat = &h.w.scene.createObject("Seat", h.player.root);
        seat->setTag(MyCommon::playerRelationTag);
        seat->setActive(false);
        seat->addComponent<SphereCollider>().radius = 0.3f;
        seat->addComponent<SphereCollider>().radius = 0.2f;
        seat->addComponent<RigidBody>().isKinematic = true;
        // The volume is 3 m wide and so reaches 1.5 m to either side of the train, which leaves a
        // seat at x = 20 well outside it.
        seat->transform().setPosition({20, 0, 0});
        seat->setActive(true);
        puppet = &h.w.scene.createObject("SeatPuppet", h.player.root).addComponent<RagdollPuppet>();
        // Starts as Kinematic so that a later change to Active can be seen.
        puppet->mode = PuppetMode::Kinematic;
    }

    // Counts every play of the clip so far, so a test that cares about one step compares the count
    // before and after it.
    int played(const std::string& clip) const
    {
        int n = 0;
        for (const Played& p : playedOn(*audio))
            n += p.clip == clip ? 1 : 0;
        return n;
    }

    HealthTestWorld h;
    SceneObject* stationFrom = nullptr;
    SceneObject* stationTo = nullptr;
    SceneObject* trainObject = nullptr;
    AudioSource* audio = nullptr;
    Animator* anim = nullptr;
    TrainManager* train = nullptr;
    SceneObject* seat = nullptr;
    RagdollPuppet* puppet = nullptr;
};

TEST_F(TrainManagerTest, BrakingBeginsThreeHundredStepsOfTopSpeedFromTheStation)
{
    // The fixture's top speed is 0.3, and 300 steps of 0.3 m make 90 m.
    EXPECT_FLOAT_EQ(train->beginSpeedDownDistance, 90.0f);
    for (const float top : {1.0f, 2.0f}) {
        HealthTestWorld other;
        SceneObject& o = other.w.scene.createObject("OtherTrain");
        o.setActive(false);
        TrainManager& t = o.addComponent<TrainManager>();
        // Has to be set before the object is activated, because the braking distance is derived
        // from it when the train starts.
        t.maxSpeed = top;
        o.setActive(true);
        other.start();
        EXPECT_FLOAT_EQ(t.beginSpeedDownDistance, 300.0f * top);
    }
}

TEST_F(TrainManagerTest, StandsOpenLeavesRunsToTheOtherStationAndTurnsAbout)
{
    EXPECT_TRUE(train->isDoorOpen());
    h.seconds(15.5f);
    EXPECT_TRUE(train->isDoorOpen()) << "the count runs for sixteen checks";
    // This brings the total to 16.5 s, just past the sixteenth check. The doors are shut by then,
    // but the train does not run yet.
    h.seconds(1.0f);
    EXPECT_FALSE(train->isDoorOpen());
    EXPECT_FALSE(train->isRunning);
    h.seconds(5.0f);
    ASSERT_TRUE(train->isRunning);
    EXPECT_EQ(train->destination.get(), stationTo);
    EXPECT_TRUE(audio->loop() && audio->isPlaying()) << "the running sound loops";

    // The frame limit ends the loop if the train never arrives, so the checks below fail instead
    // of the test hanging.
    for (int frame = 0; frame < 3000 && train->isRunning; ++frame)
        h.w.frame();
    EXPECT_FALSE(train->isRunning);
    EXPECT_NEAR(trainObject->transform().position().z, 100.0f, TrainManager::kArrivedWithin);
    EXPECT_TRUE(train->isDoorOpen());
    EXPECT_EQ(train->direction, TrainManager::Direction::Back);
    EXPECT_EQ(played("arrival"), 1);
}

TEST_F(TrainManagerTest, AnOpenTrainIsNotOpenedAgainOnArrival)
{
    ASSERT_TRUE(train->isDoorOpen());
    // Opening at the start may have left this trigger set. Clearing it means that a set trigger
    // after Arrival can only come from Arrival.
    anim->ResetTrigger(TrainManager::kDoorOpenTrigger);
    const int opened = played("door_open");
    train->Arrival();
    EXPECT_EQ(played("door_open"), opened);
    EXPECT_FALSE(anim->GetBool(TrainManager::kDoorOpenTrigger)) << "no second trigger";
}

TEST_F(TrainManagerTest, APassengerListedTwiceIsCarriedOnceAndDroppedWhenItLeaves)
{
    seat->transform().setPosition({0, 0, 0});
    h.w.frames(2);
    ASSERT_EQ(train->passengers().size(), 2u) << "one entry per collider";
    EXPECT_TRUE(h.records->IsDoneGetInTrain());

    train->Departure();
    // A speed given by hand makes the train move measurably within the one frame that is compared.
    train->currentSpeed = 0.2f;
    const float trainBefore = trainObject->transform().position().z;
    const float seatBefore = seat->transform().position().z;
    h.w.frames(1);
    const float trainMoved = trainObject->transform().position().z - trainBefore;
    EXPECT_GT(trainMoved, 0.0f);
    // Carrying the seat once per list entry would move it twice as far as the train, and the
    // difference would then be the whole of trainMoved.
    EXPECT_NEAR(seat->transform().position().z - seatBefore, trainMoved, 1e-4f);

    // Keeps the train's z, so the seat leaves the volume sideways however far the train has run.
    seat->transform().setPosition({20, 0, trainObject->transform().position().z});
    h.w.frames(2);
    EXPECT_TRUE(train->passengers().empty());
    EXPECT_EQ(puppet->mode, PuppetMode::Active);
}

// The crate stands at the origin inside the volume, with a collider and a kinematic body like the
// seat's. It lacks the tag, which is what must keep it off the list.
TEST_F(TrainManagerTest, OnlyTaggedCollidersRide)
{
    SceneObject& crate = h.w.scene.createObject("Crate");
    crate.setActive(false);
    crate.addComponent<SphereCollider>().radius = 0.3f;
    crate.addComponent<RigidBody>().isKinematic = true;
    crate.setActive(true);
    h.w.frames(2);
    EXPECT_TRUE(train->passengers().empty());
    EXPECT_FALSE(h.records->IsDoneGetInTrain());
}

} // namespace
} // namespace torvel::test
