// The townspeople's behaviour trees in data/trees: each one loads and names
// only operations that a townsperson's components offer, and run on a person
// they turn its mood as the fight goes (angry at a live target, scared when
// badly hurt, calm again once the target is down) and, on a navigation mesh,
// walk it to its place or after its target.
#include "game/combat/DamageMessage.h"
#include "game/people/TownsfolkScene.h"
#include "platform/ai/BehaviourTreeTask.h"
#include "platform/ai/PathMover.h"
#include "platform/ai/TreeAssets.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavTestWorld.h"
#include "platform/nav/NavigationService.h"
#include "platform/scene/TypeRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace torvel {
namespace {

using test::TestCharacter;

const char* const kTrees[] = {"townsperson_errand", "townsperson_patrol", "townsperson_path",
                              "townsperson_monster"};

class TownspersonTreeFileTest : public ::testing::TestWithParam<const char*> {};

TEST_P(TownspersonTreeFileTest, EveryLeafNamesAnOperationOfATownsperson)
{
    const std::vector<std::string> carried = {"PersonIndividualManager", "HealthManager", "SearchFighting",
                                              "FightEncounter", "NavAgent", "Animator", "PathMover",
                                              "TrainRider"};
    const auto tree = TreeAssets::get(GetParam());
    for (const TreeNode& node : tree->nodes()) {
        if (node.kind != TreeNodeKind::Action && node.kind != TreeNodeKind::Condition)
            continue;
        bool offered = false;
        for (const std::string& type : carried)
            if (const TypeInfo* info = TypeRegistry::instance().byName(type))
                offered = offered || info->operation(node.operation) != nullptr;
        EXPECT_TRUE(offered) << node.path << ": " << node.operation;
    }
}

INSTANTIATE_TEST_SUITE_P(Trees, TownspersonTreeFileTest, ::testing::ValuesIn(kTrees));

class TownspersonTreeRunTest : public ::testing::Test {
protected:
    test::TownsfolkScene town;
    TestCharacter aki = town.person("Aki");
    TestCharacter ben = town.person("Ben");

    void SetUp() override
    {
        aki.root->addComponent<BehaviourTreeTask>().tree = "townsperson_errand";
        town.start();
    }
};

TEST_F(TownspersonTreeRunTest, AngryAtALiveTargetAndCalmOnceItIsDown)
{
    town.world.frames(3);
    EXPECT_TRUE(aki.person->IsNormal());
    aki.person->SetFightingTarget(ben.root->ref());
    town.world.frames(3);
    EXPECT_TRUE(aki.person->IsAngry());
    ben.setHealth(0.0f);
    town.world.frames(3);
    EXPECT_TRUE(aki.person->IsNormal());
    EXPECT_FALSE(aki.person->GetFightingTarget());
}

TEST_F(TownspersonTreeRunTest, BadlyHurtItTurnsScaredEvenInAFight)
{
    aki.person->SetFightingTarget(ben.root->ref());
    town.world.frames(3);
    ASSERT_TRUE(aki.person->IsAngry());
    aki.setHealth(5.0f);
    town.world.frames(3);
    EXPECT_TRUE(aki.person->IsScared());
}

// On a baked yard, with the town's animation controller: the errand tree walks
// the person round the wall to its place and sits it down; the fight tree
// chases a target there and strikes it.
class TownspersonTreeWalkTest : public ::testing::Test {
protected:
    static constexpr float kFrame = test::TestWorld::kStep;

    test::TownsfolkScene town;
    TestCharacter aki;
    TestCharacter ben;
    SceneObject* place = nullptr;

    void SetUp() override
    {
        test::buildYard(town.world.scene);
        NavigationService::of(town.world.scene).bake();
        place = &town.world.scene.createObject("School");
        place->transform().setPosition({5.0f, 0.0f, 0.0f});
        ben = town.person("Ben");
        ben.body->transform().setPosition({5.0f, 0.0f, 1.0f});
        aki = town.person("Aki");
        aki.person->destinationMyPlace = place->ref();
        aki.body->transform().setPosition({-5.0f, 0.0f, 0.0f});
        aki.body->setActive(false);  // the controller is bound when the animator is created
        auto& animator = aki.body->addComponent<Animator>();
        animator.controller = {"Townsperson",
                               AnimationLibrary::forDirectory(TORVEL_SOURCE_DATA_DIR).controller("Townsperson")};
        animator.applyRootMotion = false;
        aki.body->addComponent<NavAgent>();
        aki.body->setActive(true);
        aki.root->addComponent<BehaviourTreeTask>().tree = "townsperson_errand";
        town.start();
    }
    Animator& animator() const { return *aki.body->getComponent<Animator>(); }
    float groundDistanceTo(const SceneObject& o) const
    {
        const Vec3 d = o.transform().position() - aki.body->transform().position();
        return glm::length(Vec2(d.x, d.z));
    }
};

TEST_F(TownspersonTreeWalkTest, WalksToItsPlaceAndSitsDown)
{
    town.world.scene.runSeconds(20.0f, kFrame);
    EXPECT_LT(groundDistanceTo(*place), 0.5f);
    EXPECT_EQ(animator().GetCurrentStateName(0), "SitDown");
    EXPECT_TRUE(aki.person->IsNormal());
}

// Knocked out on the way, the body stops where it fell: walking on, the
// capsule would push the living about while its ragdoll lies behind.
TEST_F(TownspersonTreeWalkTest, KnockedOutOnTheWayItStopsWhereItFell)
{
    town.world.scene.runSeconds(2.0f, kFrame);
    aki.health->ApplyDamage(DamageMessage::make(1000.0f, Vec3(0.0f), HowAttackKind::Fist, ben.root->ref()));
    town.world.scene.runSeconds(0.5f, kFrame);
    ASSERT_FALSE(aki.person->IsAlive());
    const Vec3 fell = aki.body->transform().position();
    town.world.scene.runSeconds(5.0f, kFrame);
    EXPECT_LT(glm::length(aki.body->transform().position() - fell), 0.05f);
    EXPECT_GT(groundDistanceTo(*place), 2.0f);
}

TEST_F(TownspersonTreeWalkTest, ChasesItsTargetRoundTheWallAndStrikes)
{
    aki.person->SetFightingTarget(ben.root->ref());
    bool struck = false;
    float t = 0.0f;
    for (; t < 20.0f && !struck; t += kFrame) {
        town.world.frame();
        struck = aki.person->IsAttacking();
    }
    EXPECT_TRUE(struck);
    EXPECT_GT(t, 2.5f);  // over 10 m round the wall at a run: no blows from afar
    EXPECT_TRUE(aki.person->IsAngry());
    EXPECT_LE(groundDistanceTo(*ben.body), 1.3f);
}

} // namespace
} // namespace torvel
