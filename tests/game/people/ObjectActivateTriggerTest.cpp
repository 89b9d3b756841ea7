// Objects hidden from the start and shown only while the player (or the car it
// drives) is inside the volume.
#include "game/people/ObjectActivateTrigger.h"
#include "game/people/ZoneTestScene.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

// Both visitor rules are checked from the outside: the zone helper moves visitors in and out, and
// the two objects' active flags are the only result read.
class ObjectActivateTriggerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The list is filled before the first frame, so the trigger already has its objects when
        // that frame runs.
        trigger.objects = {shop.ref(), sign.ref()};
        t.world.frame();
    }
    bool shown() const { return shop.activeSelf() && sign.activeSelf(); }
    bool hidden() const { return !shop.activeSelf() && !sign.activeSelf(); }

    // Must stay the first member, because the three references below are initialised from it in
    // declaration order.
    test::ZoneTestScene t;
    ObjectActivateTrigger& trigger = t.zone.addComponent<ObjectActivateTrigger>();
    SceneObject& shop = t.world.scene.createObject("Shop");
    SceneObject& sign = t.world.scene.createObject("Sign");
};

TEST_F(ObjectActivateTriggerTest, ShowsItsObjectsOnlyWhileThePlayerIsInside)
{
    EXPECT_TRUE(hidden());
    SceneObject& player = t.visitor("Player", "Player");
    t.enter(player);
    EXPECT_TRUE(shown());
    t.leave(player);
    EXPECT_TRUE(hidden());
}

TEST_F(ObjectActivateTriggerTest, TheDrivenCarCountsAndOtherVisitorsDoNot)
{
    SceneObject& stranger = t.visitor("Taro", "PlayerAI");
    t.enter(stranger);
    EXPECT_TRUE(hidden());
    SceneObject& car = t.visitor("Car", "PlayerCar");
    t.enter(car);
    EXPECT_TRUE(shown());
    // The car is still inside, so a stranger's leaving must not hide the objects.
    t.leave(stranger);
    EXPECT_TRUE(shown());
}

} // namespace
} // namespace torvel
