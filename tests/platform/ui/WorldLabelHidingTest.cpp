// A world label hides behind colliders of its hideBehind layers, seen from the
// eye, and only those: a wall of another layer, or a label that asks for no
// hiding, still shows; labels out of range stay out whatever stands between.
#include "platform/physics/PhysicsTestScene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/UiTestWorld.h"
#include "platform/ui/WorldLabelMaker.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace torvel {
namespace {

using ::testing::ElementsAre;

constexpr int kWorldLabelHidingWalls = 9;
constexpr int kWorldLabelHidingFences = 10;

class WorldLabelHiding : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The eye at the origin looking down -z; a wall 10 m ahead, a fence off to the right.
        testing_physics::box(world.scene, "Wall", {0, 0, -10}, {4, 4, 1}).setLayer(kWorldLabelHidingWalls);
        testing_physics::box(world.scene, "Fence", {6, 0, -10}, {4, 4, 1}).setLayer(kWorldLabelHidingFences);
        PhysicsWorld::of(world.scene);
        const UiView view{glm::perspective(glm::radians(60.0f), 1280.0f / 720.0f, 0.3f, 1000.0f) *
                              glm::lookAt(Vec3(0.0f), Vec3(0, 0, -1), Vec3(0, 1, 0)),
                          Vec3(0.0f)};
        world.ui.setViewSource([view](Scene&) { return std::optional<UiView>(view); });
    }

    void label(const std::string& text, Vec3 at, int hideBehind, float maxDistance = 0.0f)
    {
        test::makeWorldLabel(world.scene, text, at, maxDistance).hideBehind = hideBehind;
    }

    test::UiTestWorld world;
};

TEST_F(WorldLabelHiding, OnlyTheLabelsOwnLayersHideIt)
{
    label("behindWall", {0, 0, -20}, 1 << kWorldLabelHidingWalls);
    label("behindFence", {12, 0, -20}, 1 << kWorldLabelHidingWalls);
    label("behindFenceHidden", {11, 0, -19}, 1 << kWorldLabelHidingFences);
    label("clear", {-8, 0, -20}, 1 << kWorldLabelHidingWalls);
    label("noHiding", {1, 0, -22}, 0);
    label("beyondRange", {-10, 0, -40}, 1 << kWorldLabelHidingWalls, 30.0f);
    world.frames(2);
    EXPECT_THAT(world.ui.drawnLabels(), ElementsAre("behindFence", "noHiding", "clear"));
}

} // namespace
} // namespace torvel
