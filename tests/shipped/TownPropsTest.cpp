// The town as it ships: the player walks to the props lying by the street and
// picks each kind up through its own trigger.
#include "game/combat/PropManager.h"
#include "platform/core/DataPaths.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputService.h"
#include "platform/input/ScriptedInput.h"
#include "platform/scene/SceneLoader.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

struct PropCase {
    const char* lying;
    const char* held;
};

class TownProps : public testing::TestWithParam<PropCase> {};

TEST_P(TownProps, ThePlayerPicksUpTheLyingPropByItsTrigger)
{
    SceneLoader loader(DataPaths::root());
    std::unique_ptr<Scene> scene = loader.loadScene("main");
    scene->runFrame(1.0f / 30.0f);
    SceneObject* lying = scene->findPath(GetParam().lying);
    SceneObject* player = scene->findPath("Player");
    ASSERT_TRUE(lying && player);
    // Put the player beside the prop, then ask for it as a player would.
    const Vec3 at = lying->transform().position() + Vec3(-0.6f, 0.0f, 0.0f);
    player->child(0)->transform().setPosition({at.x, 0.05f, at.z});
    scene->addService<InputService>().addSource(std::make_shared<ScriptedInput>(
        InputScript::fromText("0.50 down pickupPropBtn\n0.60 up pickupPropBtn\n", "pickup.txt")));
    scene->runSeconds(1.5f, 1.0f / 30.0f);
    auto* props = player->getComponentInChildren<PropManager>();
    ASSERT_NE(props, nullptr);
    EXPECT_TRUE(props->isHavingProp);
    ASSERT_NE(props->GetHavingProp(), nullptr);
    EXPECT_EQ(props->GetHavingProp()->object().name(), GetParam().held);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TownProps,
                         testing::Values(PropCase{"LyingBat", "HandBat"}, PropCase{"LyingChair", "HandChair"},
                                         PropCase{"LyingBlock", "HandBlock"}, PropCase{"LyingHammer", "HandHammer"},
                                         PropCase{"LyingSword", "HandSword"}));

} // namespace
} // namespace torvel
