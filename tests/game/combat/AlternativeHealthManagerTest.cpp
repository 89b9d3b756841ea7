/*
 * Checks that a blow sent to a car reaches a health only once the forwarder on the car has been
 * given one.
 */
#include "game/combat/AlternativeHealthManager.h"

#include "game/combat/HealthTestWorld.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

TEST(AlternativeHealthManager, PassesBlowsOnTheCarToTheConnectedHealthOnly)
{
    test::HealthTestWorld world;
    SceneObject& car = world.w.scene.createObject("Car");
    auto& forwarder = car.addComponent<AlternativeHealthManager>();
    world.start();

    car.sendMessage(DamageMessage::kApplyDamage, test::blow(10.0f, HowAttackKind::NonPlayer));
    EXPECT_FLOAT_EQ(world.player.health->GetCurrentHealth(), 1000.0f);

    forwarder.healthMgr = world.player.health->ref<HealthManager>();
    car.sendMessage(DamageMessage::kApplyDamage, test::blow(10.0f, HowAttackKind::NonPlayer));
    // The same blow of 10 now costs 70 points, 1000 to 930, so the amount is scaled on its way to
    // the player's health.
    EXPECT_FLOAT_EQ(world.player.health->GetCurrentHealth(), 930.0f);
}

} // namespace
} // namespace torvel
