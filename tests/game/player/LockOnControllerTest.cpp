/*
 * Feeds a lock-on controller by calling its zone hooks directly, then runs a frame and reads what
 * is locked and where the player's body faces. Leaving the zone frees the lock at once, while
 * turning the body and letting go of a far or hidden target happen in the frame. The body starts
 * out facing +z and the two people stand on other axes, so a turn, or its absence, shows as a
 * plain unit vector.
 */
#include "game/player/LockOnController.h"

#include "game/combat/HealthTestWorld.h"
#include "platform/physics/SphereCollider.h"
#include "support/ExpectNear.h"

#include <gtest/gtest.h>

namespace torvel::test {
namespace {

class LockOnControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SceneObject& volume = h.w.scene.createObject("LockOn", h.player.body);
        volume.addComponent<SphereCollider>().isTrigger = true;
        lockOn = &volume.addComponent<LockOnController>();
        ownCollider = &h.player.body->addComponent<SphereCollider>();
        taro = personAt({5.0f, 0.0f, 0.0f});
        jiro = personAt({0.0f, 0.0f, -5.0f});
        h.start();
    }

    TestCharacter personAt(const Vec3& at)
    {
        TestCharacter c = h.person();
        c.root->transform().setPosition(at);
        c.body->addComponent<SphereCollider>().radius = 0.3f;
        return c;
    }
    Vec3 facing() const { return h.player.body->transform().forward(); }

    HealthTestWorld h;
    LockOnController* lockOn = nullptr;
    Collider* ownCollider = nullptr;
    TestCharacter taro;
    TestCharacter jiro;
};

TEST_F(LockOnControllerTest, FacesTheNewcomerAndUnlocksWhenItLeavesThoughTheFirstStaysInside)
{
    lockOn->zoneEntered(taro.collider());
    h.w.frame();
    expectNear(facing(), Vec3(1.0f, 0.0f, 0.0f));

    // The latest arrival takes over the lock: Taro is still inside at +x, yet the player turns to
    // Jiro at -z.
    lockOn->zoneEntered(jiro.collider());
    h.w.frame();
    EXPECT_EQ(lockOn->lockOnTarget(), jiro.body);
    expectNear(facing(), Vec3(0.0f, 0.0f, -1.0f));

    lockOn->zoneLeft(jiro.collider());
    EXPECT_FALSE(lockOn->isLookOn());
    EXPECT_EQ(lockOn->lockOnTarget(), nullptr);
    // Jiro's exit does not hand the lock back to Taro. Moving Taro to -x makes this visible: a
    // facing of (-1, 0, 0) would mean the player still follows him.
    taro.root->transform().setPosition({-5.0f, 0.0f, 0.0f});
    h.w.frame();
    expectNear(facing(), Vec3(0.0f, 0.0f, -1.0f));
}

TEST_F(LockOnControllerTest, DeadTargetStaysLockedButIsNotFaced)
{
    lockOn->zoneEntered(taro.collider());
    h.w.frame();
    taro.setHealth(0.0f);
    // Taro moves from +x to +z after dying, so a controller that still turned would give (0, 0,
    // 1).
    taro.root->transform().setPosition({0.0f, 0.0f, 5.0f});
    h.w.frame();
    EXPECT_TRUE(lockOn->isLookOn());
    expectNear(facing(), Vec3(1.0f, 0.0f, 0.0f));
}

// A knocked-out body goes back to the pool and comes out again elsewhere, alive:
// the player must not keep turning to it across the town.
TEST_F(LockOnControllerTest, ATargetFarOffOrHiddenIsLetGo)
{
    lockOn->zoneEntered(taro.collider());
    h.w.frame();
    // No zoneLeft comes with this jump, so the frame itself has to drop the lock, and before
    // turning, or the body would end up facing +z.
    taro.root->transform().setPosition({0.0f, 0.0f, 40.0f});
    h.w.frame();
    EXPECT_FALSE(lockOn->isLookOn());
    expectNear(facing(), Vec3(1.0f, 0.0f, 0.0f));

    lockOn->zoneEntered(jiro.collider());
    jiro.root->setActive(false);
    h.w.frame();
    EXPECT_FALSE(lockOn->isLookOn());
}

TEST_F(LockOnControllerTest, IgnoresFightSearchVolumesItsOwnCharacterAndOtherTags)
{
    SceneObject& search = h.w.scene.createObject(LockOnController::kSearchFightingName, taro.body);
    Collider& searchVolume = search.addComponent<SphereCollider>();
    Collider& crate = h.w.scene.createObject("Crate").addComponent<SphereCollider>();
    // One collider for each reason to ignore: a search volume known by its name although it hangs
    // under a living person, the player's own body, and an object that was given no tag.
    for (Collider* ignored : {&searchVolume, ownCollider, &crate}) {
        lockOn->zoneEntered(*ignored);
        EXPECT_FALSE(lockOn->isLookOn()) << ignored->object().name();
    }
}

TEST_F(LockOnControllerTest, CarWithoutIdentityIsLockedButNeverFaced)
{
    // The lock takes the collider's own object, CarBody, and not the tagged root. The car stands
    // at +x, so a facing still at +z shows that no turn took place.
    SceneObject& car = h.w.scene.createObject("Car");
    car.setTag(MyCommon::playerCarTag);
    car.transform().setPosition({5.0f, 0.0f, 0.0f});
    SceneObject& carBody = h.w.scene.createObject("CarBody", &car);
    Collider& carCollider = carBody.addComponent<SphereCollider>();
    lockOn->zoneEntered(carCollider);
    h.w.frame();
    EXPECT_EQ(lockOn->lockOnTarget(), &carBody);
    expectNear(facing(), Vec3(0.0f, 0.0f, 1.0f));
}

} // namespace
} // namespace torvel::test
