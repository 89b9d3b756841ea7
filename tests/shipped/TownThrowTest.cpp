// The town as it ships: the firing clip's FireGun event reaches the player's
// shooter, which sends a stone along the character's facing.
#include "game/combat/AttackBase.h"
#include "platform/core/DataPaths.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneLoader.h"
#include "support/ExpectNear.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

TEST(TownThrow, FireGunOnThePlayerLaunchesAnArmedStoneAlongItsFacing)
{
    SceneLoader loader(DataPaths::root());
    std::unique_ptr<Scene> scene = loader.loadScene("main");
    scene->runFrame(1.0f / 30.0f);
    SceneObject* body = scene->findPath("Player/Body");
    ASSERT_NE(body, nullptr);

    body->sendMessage("FireGun");
    std::vector<SceneObject*> stones;
    scene->visitAll([&](SceneObject& o) {
        if (o.name() == "ThrownStone" && o.activeInHierarchy())
            stones.push_back(&o);
        return true;
    });
    ASSERT_EQ(stones.size(), 1u);
    test::expectNear(stones[0]->getComponent<RigidBody>()->velocity(), body->transform().forward() * 18.0f);
    EXPECT_TRUE(stones[0]->getComponent<AttackBase>()->attackEnable);
}

} // namespace
} // namespace torvel
