// Townspeople far from the player think and move their limbs on one frame in
// a few, and their walking bodies stand in kinematically; near ones, and far
// ones in a fight, are updated and simulated on every frame.
#include "game/people/FightEncounter.h"
#include "game/people/PersonIndividualManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/DataPaths.h"
#include "platform/nav/NavigationService.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/DetailFocus.h"
#include "platform/scene/SceneLoader.h"
#include "support/ShippedLayers.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

class PersonDetail : public ::testing::Test {
protected:
    void SetUp() override
    {
        DataPaths::setRoot(TORVEL_SOURCE_DATA_DIR);
        test::nameShippedLayers(world.scene);
        SceneObject& ground = world.scene.createObject("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().size = {200, 1, 200};
        world.scene.createObject("Player").addComponent<DetailFocus>();
        NavigationService::of(world.scene).bake();
    }

    static bool standsIn(SceneObject& root) { return root.child(0)->getComponent<RigidBody>()->isStandIn(); }

    SceneObject& person(const Vec3& at)
    {
        SceneObject& root = m_loader.instantiatePrefab(world.scene, "StudentNormal");
        root.child(0)->transform().setPosition(at);
        return root;
    }

    // On how many of `frames` frames the person's animation moved on.
    int animatedFrames(SceneObject& root, int frames)
    {
        const Animator& animator = *root.child(0)->getComponent<Animator>();
        int moved = 0;
        for (int i = 0; i < frames; ++i) {
            const float before = animator.normalizedTime();
            world.frames(1, 1.0f / 30.0f);
            moved += animator.normalizedTime() != before ? 1 : 0;
        }
        return moved;
    }

    test::TestWorld world;

private:
    SceneLoader m_loader{TORVEL_SOURCE_DATA_DIR};
};

TEST_F(PersonDetail, FarCalmPersonIsAnimatedOnOneFrameInThree)
{
    SceneObject& nearby = person({5, 0.05f, 0});
    SceneObject& far = person({DetailFocus::kFarDistance + 20.0f, 0.05f, 0});
    world.frames(3, 1.0f / 30.0f);
    EXPECT_EQ(animatedFrames(nearby, 9), 9);
    EXPECT_EQ(animatedFrames(far, 9), 9 / PersonIndividualManager::kFarDetailStride);
    EXPECT_FALSE(standsIn(nearby));
    EXPECT_TRUE(standsIn(far));
}

// Its agent keeps a far body on the ground; once near, it is simulated again.
TEST_F(PersonDetail, FarBodyStandsInUntilItComesNear)
{
    SceneObject& far = person({DetailFocus::kFarDistance + 20.0f, 0.05f, 0});
    world.frames(60, 1.0f / 30.0f);
    ASSERT_TRUE(standsIn(far));
    EXPECT_NEAR(far.child(0)->transform().position().y, 0.0f, 0.1f);
    far.child(0)->transform().setPosition({5, 0.05f, 0});
    world.frames(2, 1.0f / 30.0f);
    EXPECT_FALSE(standsIn(far));
}

TEST_F(PersonDetail, FarPersonInAFightKeepsEveryFrame)
{
    SceneObject& rival = person({DetailFocus::kFarDistance + 21.0f, 0.05f, 0});
    SceneObject& far = person({DetailFocus::kFarDistance + 20.0f, 0.05f, 0});
    world.frames(3, 1.0f / 30.0f);
    // A fight under way: the target is the rival's body.
    far.child(0)->getComponent<FightEncounter>()->fightingTarget = rival.child(0)->ref();
    world.frames(1, 1.0f / 30.0f);
    EXPECT_EQ(animatedFrames(far, 9), 9);
    EXPECT_FALSE(standsIn(far));
}

} // namespace
} // namespace torvel
