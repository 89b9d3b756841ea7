/*
 * These tests cover shared helpers: language checks, log forwarding, a static registry of the
 * player's objects, and the rule for who counts as a mate. The registry is filled by a component
 * in the scene and read through static functions, so the tests look closely at when it is filled
 * and which scene owns it. Some load scenes from JSON to get the real start order, while others
 * build the player's layout in code. The mate tests use the same layout, because following the
 * player's body makes someone a mate.
 */
#include "game/frame/MyCommon.h"

#include "game/combat/BloodDecalManager.h"
#include "game/combat/HealthManager.h"
#include "game/frame/MyDebug.h"
#include "game/people/PersonIndividualManager.h"
#include "platform/core/Log.h"
#include "platform/puppet/RagdollPuppet.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneLoader.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

struct LanguageCase {
    const char* code;
    bool japanese;
    bool chinese;
};

class MyCommonLanguage : public testing::TestWithParam<LanguageCase> {
protected:
    // The language is global, so it is put back for the tests that run later.
    void TearDown() override { Language::resetToEnvironment(); }
};

TEST_P(MyCommonLanguage, PicksJapaneseOnlyForJapanese)
{
    Language::set(Language::parse(GetParam().code));
    EXPECT_EQ(MyCommon::IsJapanese(), GetParam().japanese);
    EXPECT_EQ(MyCommon::IsChinese(), GetParam().chinese);
}

// Codes with a region, a script or an encoding must give the same answer as the bare language.
// Both Chinese forms count as Chinese, and a language that is neither leaves both checks false.
INSTANTIATE_TEST_SUITE_P(Codes, MyCommonLanguage,
                         testing::Values(LanguageCase{"ja_JP.UTF-8", true, false}, LanguageCase{"ja", true, false},
                                         LanguageCase{"en_US.UTF-8", false, false},
                                         LanguageCase{"zh_CN.UTF-8", false, true}, LanguageCase{"zh-Hant", false, true},
                                         LanguageCase{"zh", false, true}, LanguageCase{"fr_FR", false, false}));

TEST(MyDebug, PassesLinesUnchangedWithTheObjectAsContext)
{
    std::vector<std::tuple<LogLevel, std::string, std::string>> lines;
    // The message and context arrive as views, so they are copied into strings to outlast the
    // call.
    auto old = Log::setSink([&](LogLevel level, std::string_view message, std::string_view context) {
        lines.emplace_back(level, std::string(message), std::string(context));
    });
    Scene scene;
    SceneObject& root = scene.createObject("Player");
    SceneObject& body = scene.createObject("Body", &root);
    MyDebug::Log("hello");
    MyDebug::LogWarning("careful", &body);
    MyDebug::LogError("broken", &root);
    // The old sink is restored before the first ASSERT, which may leave the test early. The lambda
    // refers to the local `lines` and must not remain installed after it is gone.
    Log::setSink(old);

    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], std::make_tuple(LogLevel::Info, std::string("hello"), std::string()));
    // The context is the object's path from its root, not just its name, and it is empty when no
    // object is given.
    EXPECT_EQ(lines[1], std::make_tuple(LogLevel::Warning, std::string("careful"), std::string("Player/Body")));
    EXPECT_EQ(lines[2], std::make_tuple(LogLevel::Error, std::string("broken"), std::string("Player")));
}

// ---- the registry of the player's objects

// Notes, in its own started, what the registry holds by then.
class RegistryReader final : public Component {
public:
    SceneObject* seenRoot = nullptr;
    HealthManager* seenHealth = nullptr;

protected:
    void started() override
    {
        seenRoot = MyCommon::GetPlayerObject();
        seenHealth = MyCommon::GetPlayerHealthManager();
    }
};
// Registers the reader under its name when the program starts, so that the loader can create it
// from the scene text below.
const auto kReaderType = ComponentType<RegistryReader>("RegistryReader");

// The reader comes first in the file and the registry last, so only filling
// before anything starts lets the reader see the player.
const char* const kRegistryScene = R"({"objects": [
  {"name": "Reader", "components": [{"type": "RegistryReader"}]},
  {"name": "Player", "tag": "Player", "components": [{"type": "HealthManager", "fields": {"isPlayer": true}}],
   "children": [{"name": "Body"}, {"name": "Puppet"}]},
  {"name": "GameFrame", "components": [{"type": "MyCommon"}]}
]})";

TEST(MyCommonRegistry, IsFilledBeforeAnyComponentOfTheSceneStarts)
{
    test::TestWorld world;
    SceneLoader(TORVEL_SOURCE_DATA_DIR).loadInto(world.scene, nlohmann::json::parse(kRegistryScene), "registry.json");
    world.frame();
    SceneObject* root = world.scene.find("Player");
    const RegistryReader& reader = *world.scene.find("Reader")->getComponent<RegistryReader>();
    EXPECT_EQ(reader.seenRoot, root);
    EXPECT_EQ(reader.seenHealth, root->getComponent<HealthManager>());
    // Body and Puppet are the first and second child of the player, and the registry holds them as
    // its controller and puppet.
    EXPECT_EQ(MyCommon::playerController.get(), world.scene.find("Body"));
    EXPECT_EQ(MyCommon::playerPuppet.get(), world.scene.find("Puppet"));
}

TEST(MyCommonRegistry, ASceneLoadedBesideTheFrontOneTakesOverOnlyWhenItComesToTheFront)
{
    test::TestWorld front;
    SceneLoader loader(TORVEL_SOURCE_DATA_DIR);
    loader.loadInto(front.scene, nlohmann::json::parse(kRegistryScene), "registry.json");
    front.frame();
    auto next = std::make_unique<Scene>("next");
    loader.loadInto(*next, nlohmann::json::parse(kRegistryScene), "registry.json");
    // Both scenes are loaded now, but only the front one runs a frame, so merely loading the
    // second must not replace the registered player.
    front.frame();
    EXPECT_EQ(MyCommon::GetPlayerObject(), front.scene.find("Player")) << "the front scene keeps its player";

    // Running a frame of the second scene brings it to the front. The registry must switch before
    // its components start, which the reader's own note confirms.
    next->runFrame(test::TestWorld::kStep);
    SceneObject* nextPlayer = next->find("Player");
    EXPECT_EQ(MyCommon::GetPlayerObject(), nextPlayer);
    EXPECT_EQ(MyCommon::GetPlayerHealthManager(), nextPlayer->getComponent<HealthManager>());
    EXPECT_EQ(next->find("Reader")->getComponent<RegistryReader>()->seenRoot, nextPlayer)
        << "filled before the new front scene's first started";
}

// The player's layout: root "Player" with its health, body (child 0) and
// puppet (child 1), the puppet component and the blood decals further down.
struct PlayerLayout {
    // The members are built in this order: the scene first, then each parent before its children,
    // and Body before Puppet because their child positions count.
    Scene scene;
    SceneObject& root = scene.createObject(MyCommon::playerRootName);
    SceneObject& body = scene.createObject("Body", &root);
    SceneObject& puppet = scene.createObject("Puppet", &root);
    HealthManager& health = root.addComponent<HealthManager>();
    RagdollPuppet& ragdoll = scene.createObject("Muscles", &puppet).addComponent<RagdollPuppet>();
    BloodDecalManager& decals = scene.createObject("Skin", &body).addComponent<BloodDecalManager>();

    PlayerLayout()
    {
        // Different offsets keep body and puppet away from the root, so a show that moved the root
        // alone would be noticed.
        body.transform().setLocalPosition(Vec3(0.0f, 0.0f, 1.0f));
        puppet.transform().setLocalPosition(Vec3(0.0f, 0.0f, 2.0f));
        // The registry component is added last, when the rest of the layout exists to be found.
        // The tests read the registry without running a frame.
        scene.createObject("GameFrame").addComponent<MyCommon>();
    }
};

TEST(MyCommonRegistry, HoldsTheLayoutsObjectsAndComponents)
{
    PlayerLayout p;
    EXPECT_EQ(MyCommon::GetPlayerObject(), &p.root);
    EXPECT_EQ(MyCommon::playerController.get(), &p.body);
    EXPECT_EQ(MyCommon::playerPuppet.get(), &p.puppet);
    EXPECT_EQ(MyCommon::GetPlayerHealthManager(), &p.health);
    EXPECT_EQ(MyCommon::GetPlayerRagdollPuppet(), &p.ragdoll);
    EXPECT_EQ(MyCommon::GetPlayerBloodDecalManager(), &p.decals);
}

TEST(MyCommonRegistry, ShowingAtAPointPlacesRootBodyAndPuppetThereBeforeTheyShow)
{
    PlayerLayout p;
    MyCommon::HidePlayerObject();
    EXPECT_FALSE(p.root.activeSelf());
    // The exit differs from the start in all three axes. After the show, root, body and puppet
    // must share this one world position, so the children's offsets of 1 and 2 are gone.
    const Vec3 exit(12.0f, 0.5f, -3.0f);
    MyCommon::ShowPlayerObject(exit);
    EXPECT_TRUE(p.root.activeInHierarchy());
    for (SceneObject* o : {&p.root, &p.body, &p.puppet}) {
        const Vec3 at = o->transform().position();
        EXPECT_NEAR(glm::distance(at, exit), 0.0f, 1e-5f) << o->name();
    }
    MyCommon::HidePlayerObject();
    // Showing without a point leaves the player where it was, still at the exit.
    MyCommon::ShowPlayerObject();
    EXPECT_TRUE(p.root.activeSelf());
    EXPECT_NEAR(glm::distance(p.root.transform().position(), exit), 0.0f, 1e-5f);
}

TEST(MyCommonRegistry, ASceneWithoutThePlayerLeavesEveryReferenceEmpty)
{
    { PlayerLayout filled; }
    // The layout above filled the static references and was destroyed. The new scene has no
    // player, so its registry has to clear them instead of keeping the old ones.
    Scene scene;
    scene.createObject("Someone");
    scene.createObject("GameFrame").addComponent<MyCommon>();
    EXPECT_EQ(MyCommon::GetPlayerObject(), nullptr);
    EXPECT_EQ(MyCommon::playerController.get(), nullptr);
    EXPECT_EQ(MyCommon::GetPlayerHealthManager(), nullptr);
    EXPECT_EQ(MyCommon::GetPlayerRagdollPuppet(), nullptr);
    EXPECT_EQ(MyCommon::GetPlayerBloodDecalManager(), nullptr);
    // With no player registered, both calls must simply return; the test passes if neither
    // crashes.
    MyCommon::HidePlayerObject();
    MyCommon::ShowPlayerObject(Vec3(1.0f));
}

// ---- group mates

enum class Follows { Nobody, PlayerBody, SomeoneElse };

// `follows` chooses whom `me` follows. The two expected results belong to the two forms of IsMate:
// one compares with another person, the other asks only about the player.
struct MateCase {
    const char* name;
    MateGroup mine;
    MateGroup other;
    Follows follows;
    bool mateOf;      // IsMate(me, other)
    bool followsPlayer;  // IsMate(me)
};

class MyCommonMate : public testing::TestWithParam<MateCase> {};

TEST_P(MyCommonMate, SameGroupOtherThanNoneOrFollowingThePlayer)
{
    const MateCase& c = GetParam();
    PlayerLayout p;
    SceneObject& stranger = p.scene.createObject("Stranger");
    auto& me = p.scene.createObject("Me").addComponent<PersonIndividualManager>();
    auto& other = p.scene.createObject("Other").addComponent<PersonIndividualManager>();
    me.mateGroup = c.mine;
    other.mateGroup = c.other;
    // For Nobody, the flag and the target keep their initial values. Otherwise both are set, since
    // following needs the two together.
    if (c.follows != Follows::Nobody) {
        me.isFollowing = true;
        me.followingTarget = c.follows == Follows::PlayerBody ? p.body.ref() : stranger.ref();
    }
    EXPECT_EQ(MyCommon::IsMate(me, other), c.mateOf);
    EXPECT_EQ(MyCommon::IsMate(me), c.followsPlayer);
}

// Equal groups make mates unless both are None. Following the player's body makes `me` a mate
// whatever the groups, as with GroupZombie and GroupA, but following a stranger does not.
// SameGroup shows the two forms differ: true for the pair, false for the player.
INSTANTIATE_TEST_SUITE_P(
    Cases, MyCommonMate,
    testing::Values(MateCase{"SameGroup", MateGroup::GroupA, MateGroup::GroupA, Follows::Nobody, true, false},
                    MateCase{"OtherGroup", MateGroup::GroupA, MateGroup::GroupB, Follows::Nobody, false, false},
                    MateCase{"BothNone", MateGroup::None, MateGroup::None, Follows::Nobody, false, false},
                    MateCase{"NoneFollowingPlayer", MateGroup::None, MateGroup::None, Follows::PlayerBody, true, true},
                    MateCase{"OtherGroupFollowingPlayer", MateGroup::GroupZombie, MateGroup::GroupA,
                             Follows::PlayerBody, true, true},
                    MateCase{"FollowingSomeoneElse", MateGroup::GroupA, MateGroup::GroupB, Follows::SomeoneElse, false,
                             false},
                    MateCase{"NoneFollowingSomeoneElse", MateGroup::None, MateGroup::None, Follows::SomeoneElse, false,
                             false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MyCommonMateFlag, FollowingNeedsTheFlagAsWellAsThePlayersBody)
{
    PlayerLayout p;
    auto& me = p.scene.createObject("Me").addComponent<PersonIndividualManager>();
    // The target is the player's body but isFollowing is left unset, so a target alone must not
    // count.
    me.followingTarget = p.body.ref();
    EXPECT_FALSE(MyCommon::IsMate(me));
}

} // namespace
} // namespace torvel
