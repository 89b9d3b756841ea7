// The player prefab as the game ships it, walked by an input script: the same
// script must give the same path, step for step.
#include "platform/core/DataPaths.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputService.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/SceneLoader.h"

#include "support/ShippedLayers.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

constexpr const char* kReplayScript = R"(# walk, turn, run, jump
0.20 axis Joystick 0 1
1.00 down runBtn
1.05 up runBtn
1.50 axis Joystick 1 0.5
2.00 down jumpBtn
2.05 up jumpBtn
2.60 axis Joystick -0.3 -1
3.40 axis Joystick 0 0
)";

std::vector<Vec3> walkThePlayer()
{
    DataPaths::setRoot(TORVEL_SOURCE_DATA_DIR);
    SceneLoader loader(DataPaths::root());
    Scene scene("replay");
    test::nameShippedLayers(scene);
    SceneObject& ground = scene.createObject("Ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<BoxCollider>().size = {100, 1, 100};
    scene.addService<InputService>().addSource(
        std::make_shared<ScriptedInput>(InputScript::fromText(kReplayScript, "replay.txt")));
    SceneObject& player = loader.instantiatePrefab(scene, "Player");
    SceneObject* body = player.child(0);
    std::vector<Vec3> path;
    for (int frame = 0; frame < 120; ++frame) {
        scene.runFrame(1.0f / 30.0f);
        path.push_back(body->transform().position());
    }
    return path;
}

TEST(PlayerReplay, TheSameScriptGivesTheSamePath)
{
    const std::vector<Vec3> first = walkThePlayer();
    const std::vector<Vec3> second = walkThePlayer();
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i)
        ASSERT_EQ(first[i], second[i]) << "frame " << i;
    // It did walk: a replay of standing still would pass the check above too.
    EXPECT_GT(glm::length(first.back() - first.front()), 3.0f);
}

} // namespace
} // namespace torvel
