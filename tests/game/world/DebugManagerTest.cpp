// The debug panel's warps: the drop-down lists the warp points by name, a warp
// moves the player's root, body and puppet object to the point, the next-point
// warp goes round in order, and a bad index moves nobody.
#include "game/frame/MyCommon.h"
#include "game/world/DebugManager.h"
#include "platform/scene/Transform.h"
#include "platform/ui/UiDropdown.h"
#include "support/ExpectNear.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace torvel {
namespace {

class DebugManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SceneObject& root = world.scene.createObject(MyCommon::playerRootName);
        world.scene.createObject("Body", &root);
        world.scene.createObject("Puppet", &root);
        // Comes after the player's objects are made, because it fills the shared references that
        // expectPlayerAt reads.
        MyCommon::FillFrom(world.scene);
        for (const Vec3& at : {Vec3(10, 0, 0), Vec3(0, 0, 20), Vec3(-30, 1, 0)}) {
            // The name uses the count before the push, so Point0 belongs to index 0 and names,
            // positions and warp points share one order.
            SceneObject& point = world.scene.createObject("Point" + std::to_string(points.size()));
            point.transform().setPosition(at);
            points.push_back(at);
            debug.warpPoints.push_back(point.ref());
        }
        debug.dropdown = world.scene.createObject("List").addComponent<UiDropdown>().ref<UiDropdown>();
        // The list and the warp points must be set before this first frame, after which the
        // drop-down holds the names.
        world.frame();
    }
    void expectPlayerAt(const Vec3& at) const
    {
        for (SceneObject* o : {MyCommon::playerTranform.get(), MyCommon::playerController.get(), MyCommon::playerPuppet.get()}) {
            ASSERT_NE(o, nullptr);
            test::expectNear(o->transform().position(), at);
        }
    }

    test::TestWorld world;
    // Declared after world because its initialiser creates an object in that scene, and members
    // are initialised in order of declaration.
    DebugManager& debug = world.scene.createObject("DebugTools").addComponent<DebugManager>();
    std::vector<Vec3> points;
};

TEST_F(DebugManagerTest, TheListNamesThePointsAndItsSelectionIsWhereAWarpGoes)
{
    EXPECT_EQ(debug.dropdown->options, (std::vector<std::string>{"Point0", "Point1", "Point2"}));
    // Selects without notifying listeners, so the move comes from the Warp call alone.
    debug.dropdown->setValueWithoutNotify(2);
    debug.Warp();
    expectPlayerAt(points[2]);
}

TEST_F(DebugManagerTest, NextPointWarpsGoRoundInOrder)
{
    // The first call goes to point 0 rather than 1, and the fourth wraps from 2 back to 0.
    for (int expected : {0, 1, 2, 0}) {
        debug.SequenceWarp();
        expectPlayerAt(points[static_cast<std::size_t>(expected)]);
        EXPECT_EQ(debug.dropdown->value, expected) << "the list names the point warped to";
    }
}

TEST_F(DebugManagerTest, AnIndexOutsideTheListMovesNobody)
{
    // A valid warp first puts the player somewhere known. With three points, 3 is one past the end
    // and -1 is below the start.
    debug.Warp(1);
    debug.Warp(3);
    debug.Warp(-1);
    expectPlayerAt(points[1]);
}

} // namespace
} // namespace torvel
