// The person prefabs under data/prefabs: each loads, keeps the townsperson
// layout that the other components rely on (tagged root named after the
// person with identity, health and talking; the body first; the fight-search
// volume; the puppet), carries its kind, and lives through a few frames.
#include "game/combat/HealthManager.h"
#include "game/people/FightEncounter.h"
#include "game/people/MobPartsSetupper.h"
#include "game/people/PersonIndividualManager.h"
#include "game/people/SearchFighting.h"
#include "game/people/TalkingManager.h"
#include "platform/ai/BehaviourTreeTask.h"
#include "platform/anim/Animator.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/core/DataPaths.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/puppet/RagdollPuppet.h"
#include "platform/scene/LoadError.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/UiText.h"
#include "support/ShippedLayers.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace torvel {
namespace {

// Loads each listed person prefab into a small scene with a ground box and checks it in two ways:
// its components, children and wired references straight after loading, then its name label,
// health and visible part sets after ten frames. The case table gives the prefab with its expected
// kind and group, and the same string serves as the prefab to load, the expected root name and the
// suffix of the test name. Loading goes through the fixture, which turns a LoadError into a null
// root and a stored text, so both tests assert on the root before they use it.
struct PrefabCase {
    const char* prefab;
    Identify identify;
    MateGroup mateGroup;
    // GoogleTest finds this overload through the argument's type, so a failing case is printed by
    // its prefab name and not as raw bytes.
    friend void PrintTo(const PrefabCase& c, std::ostream* os) { *os << c.prefab; }
};

class PersonPrefabs : public ::testing::TestWithParam<PrefabCase> {
protected:
    void SetUp() override
    {
        DataPaths::setRoot(TORVEL_SOURCE_DATA_DIR);
        test::nameShippedLayers(world.scene);
        SceneObject& ground = world.scene.createObject("Ground");
        // The box is one unit high and centred half a unit down, so its top face lies at y = 0.
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().size = {50, 1, 50};
    }

    // The returned object belongs to the scene, so callers must not delete it. Only a LoadError
    // becomes null with its text in m_error; another exception leaves the method and fails the
    // test.
    SceneObject* load()
    {
        try {
            return &m_loader.instantiatePrefab(world.scene, GetParam().prefab);
        } catch (const LoadError& e) {
            m_error = e.what();
            return nullptr;
        }
    }

    test::TestWorld world;
    std::string m_error;

private:
    SceneLoader m_loader{TORVEL_SOURCE_DATA_DIR};
};

TEST_P(PersonPrefabs, LoadWithTheTownspersonLayout)
{
    SceneObject* root = load();
    ASSERT_NE(root, nullptr) << m_error;
    EXPECT_EQ(root->name(), GetParam().prefab);
    EXPECT_EQ(root->tag(), "PlayerAI");
    const auto* person = root->getComponent<PersonIndividualManager>();
    ASSERT_NE(person, nullptr);
    EXPECT_EQ(person->identify, GetParam().identify);
    EXPECT_EQ(person->mateGroup, GetParam().mateGroup);
    EXPECT_FALSE(person->characterName.empty());
    EXPECT_FALSE(person->characterNameEnglish.empty());
    EXPECT_NE(root->getComponent<HealthManager>(), nullptr);
    EXPECT_NE(root->getComponent<TalkingManager>(), nullptr);
    EXPECT_NE(root->getComponent<MobPartsSetupper>(), nullptr);
    // The tree runs on the root, where it reaches the person's operations and the body's.
    EXPECT_NE(root->getComponent<BehaviourTreeTask>(), nullptr);

    // The body must be child 0 and the puppet child 1, because both are reached here by index and
    // not by name; reordering the children in a prefab breaks this.
    SceneObject* body = root->child(0);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->tag(), "PlayerAI");
    EXPECT_NE(body->getComponent<CapsuleCollider>(), nullptr);
    EXPECT_NE(body->getComponent<RigidBody>(), nullptr);
    EXPECT_NE(body->getComponent<NavAgent>(), nullptr);
    EXPECT_NE(body->getComponent<Animator>(), nullptr);
    EXPECT_NE(body->getComponent<HumanoidRig>(), nullptr);
    // Comparing addresses proves more than a null check: the references must lead to this very
    // body, so a prefab wired to some other object fails.
    EXPECT_EQ(person->m_fightEnc.get(), body->getComponent<FightEncounter>());
    EXPECT_EQ(person->characterController.get(), body);

    const SceneObject* search = root->findDeep("SearchFightingTrigger", true);
    ASSERT_NE(search, nullptr);
    EXPECT_NE(search->getComponent<SearchFighting>(), nullptr);
    ASSERT_NE(person->m_textName.get(), nullptr);
    EXPECT_NE(person->m_iconAngry.get(), nullptr);
    EXPECT_NE(person->m_iconScared.get(), nullptr);
    ASSERT_NE(root->child(1), nullptr);
    EXPECT_NE(root->child(1)->getComponent<RagdollPuppet>(), nullptr);
}

TEST_P(PersonPrefabs, StartWithTheirNameAndAtMostOneLook)
{
    SceneObject* root = load();
    ASSERT_NE(root, nullptr) << m_error;
    // The name label and the part sets are judged after ten frames of running, not as they were
    // loaded.
    world.frames(10);
    const auto* person = root->getComponent<PersonIndividualManager>();
    EXPECT_EQ(person->m_textName->text, person->GetName());
    EXPECT_TRUE(root->getComponent<HealthManager>()->IsAlive());
    int shown = 0;
    // A set counts once as soon as one of its parts is active, so a half-shown look weighs as much
    // as a full one. No set shown also passes; two sets with an active part each do not.
    for (const auto& set : root->getComponent<MobPartsSetupper>()->setPartses) {
        bool on = false;
        for (const auto& part : set.parts)
            on = on || part->activeSelf();
        shown += on ? 1 : 0;
    }
    EXPECT_LE(shown, 1);
}

// GoogleTest needs unique suffixes without spaces or punctuation, so a prefab name used here has
// to meet that too.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PersonPrefabs,
    ::testing::Values(PrefabCase{"StudentNormal", Identify::StudentNormal, MateGroup::GroupA},
                      PrefabCase{"StudentNormalGirl", Identify::StudentNormal, MateGroup::GroupA},
                      PrefabCase{"StudentEvil", Identify::StudentEvil, MateGroup::GroupB},
                      PrefabCase{"StudentPunk", Identify::StudentPunk, MateGroup::GroupC},
                      PrefabCase{"ShopKeeper", Identify::StudentNormal, MateGroup::None},
                      PrefabCase{"Zombie", Identify::Zombie, MateGroup::GroupZombie},
                      PrefabCase{"Goblin", Identify::Goblin, MateGroup::GroupGoblin},
                      PrefabCase{"Mutant", Identify::Mutant, MateGroup::GroupMutant},
                      PrefabCase{"Ginji", Identify::Ginji, MateGroup::GroupD},
                      PrefabCase{"Genzo", Identify::Genzo, MateGroup::GroupD}),
    [](const auto& info) { return std::string(info.param.prefab); });

} // namespace
} // namespace torvel
