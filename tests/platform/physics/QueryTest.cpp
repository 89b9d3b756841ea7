/*
 * Asks the physics world what rays, swept spheres and overlap spheres meet, and checks the answers
 * against distances that follow from the layout. The fixture sets up one row of objects along x,
 * and most tests query it without a step, so colliders must be found as soon as they are added.
 * The tests that move objects between layers or remove them ask again afterwards, to show that no
 * old answer is kept.
 */
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTestScene.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using namespace testing_physics;

constexpr int kWalls = 9;

// Along +x from the origin: a wall at 5 (layer 9), a trigger at 10, a body at 15.
class Queries : public testing::Test {
protected:
    void SetUp() override
    {
        box(scene, "Wall", {5, 0, 0}, {1, 4, 4}).setLayer(kWalls);
        box(scene, "Zone", {10, 0, 0}, {1, 4, 4}, true);
        SceneObject& body = ball(scene, "Body", {15, 0, 0});
        // Keeps the ball in the row in the tests that step the scene.
        body.getComponent<RigidBody>()->useGravity = false;
        scene.setLayerName(kWalls, "Walls");
    }
    PhysicsWorld& world() { return PhysicsWorld::of(scene); }

    Scene scene;
};

TEST_F(Queries, RayFindsTheClosestSolidWithPointNormalAndDistance)
{
    auto hit = world().raycast({0, 0, 0}, {1, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "Wall");
    // The wall is 1 m thick around x 5, so its near face is at 4.5 and its normal points back at
    // the ray.
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->point.x, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.x, -1.0f, 1e-3f);
    // The wall is a collider without a body, so there is none to report.
    EXPECT_FALSE(hit->rigidbody);
}

struct MaskCase {
    const char* name;
    std::uint32_t mask;
    QueryTriggers triggers;
    float maxDistance;
    const char* first;  // "" when nothing is hit
};

// Takes the row of objects from the fixture and one case from the parameter, so each case runs in
// a fresh scene.
class RayMask : public Queries, public testing::WithParamInterface<MaskCase> {};

TEST_P(RayMask, HonoursLayersTriggersAndDistance)
{
    const MaskCase c = GetParam();
    auto hit = world().raycast({0, 0, 0}, {1, 0, 0}, c.maxDistance, c.mask, c.triggers);
    // A miss becomes an empty name, which lets hits and misses share one comparison. With walls
    // masked out the ray meets the zone at 9.5 if triggers count, otherwise the body at 14.5; a
    // reach of 4 ends short of the wall.
    EXPECT_EQ(hit ? hit->object->name() : std::string(), c.first);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RayMask,
    testing::Values(MaskCase{"All", LayerMask::kAll, QueryTriggers::Ignore, 100, "Wall"},
                    MaskCase{"NotWalls", ~LayerMask::bit(kWalls), QueryTriggers::Ignore, 100, "Body"},
                    MaskCase{"NotWallsWithTriggers", ~LayerMask::bit(kWalls), QueryTriggers::Collide, 100, "Zone"},
                    MaskCase{"OnlyWalls", LayerMask::bit(kWalls), QueryTriggers::Ignore, 100, "Wall"},
                    MaskCase{"TooShort", LayerMask::kAll, QueryTriggers::Ignore, 4, ""},
                    MaskCase{"NoLayers", 0, QueryTriggers::Collide, 100, ""}),
    [](const testing::TestParamInfo<MaskCase>& info) { return std::string(info.param.name); });

TEST_F(Queries, RayAllListsEveryHitNearestFirst)
{
    auto hits = world().raycastAll({0, 0, 0}, {1, 0, 0}, 100, LayerMask::kAll, QueryTriggers::Collide);
    std::vector<std::string> names;
    for (auto& h : hits)
        names.push_back(h.object->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Wall", "Zone", "Body"}));
    // Stops the test here if a hit is missing, since the lines below index the third one.
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_TRUE(hits[2].rigidbody);
    EXPECT_NEAR(hits[2].distance, 14.5f, 1e-2f);
}

TEST_F(Queries, LayerNamesGiveMasks)
{
    // Default is layer 0 and so bit 1; the unknown name must add no bit and not spoil the others.
    EXPECT_EQ(LayerMask::ofNames(scene, {"Walls", "Default", "Unknown"}), LayerMask::bit(kWalls) | 1u);
}

TEST_F(Queries, SphereCastStopsWhereTheSphereTouches)
{
    auto hit = world().sphereCast({0, 0, 0}, 1.0f, {1, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "Wall");
    // The distance is how far the centre travels: the face at 4.5 less the radius of 1.
    EXPECT_NEAR(hit->distance, 3.5f, 0.05f);
    // A sphere passing over the wall's top (2 m) is not stopped by it.
    auto over = world().sphereCast({0, 3.2f, 0}, 1.0f, {1, 0, 0}, 20);
    EXPECT_FALSE(over);
}

TEST_F(Queries, OverlapSphereListsWhatItTouches)
{
    auto names = [&](const Vec3& c, float r, QueryTriggers t) {
        std::vector<std::string> out;
        for (auto& col : world().overlapSphere(c, r, LayerMask::kAll, t))
            out.push_back(col->object().name());
        // Sorted so that the test does not depend on the order in which the overlaps are found.
        std::sort(out.begin(), out.end());
        return out;
    };
    // The sphere spans x 4.4 to 15.6 and reaches both wall and body; the zone around its centre is
    // left out as a trigger.
    EXPECT_EQ(names({10, 0, 0}, 5.6f, QueryTriggers::Ignore), (std::vector<std::string>{"Body", "Wall"}));
    EXPECT_EQ(names({10, 0, 0}, 1.0f, QueryTriggers::Collide), (std::vector<std::string>{"Zone"}));
    EXPECT_TRUE(names({0, 20, 0}, 1.0f, QueryTriggers::Collide).empty());
}

TEST_F(Queries, AnySolidNearLooksOnlyAtSolidsOfTheMaskedLayers)
{
    EXPECT_FALSE(world().anySolidNear({0, 0, 0}, 4.0f, LayerMask::bit(kWalls)));
    // The wall's face is 4.5 away, between the two radii, and the same radius on layer 0 finds
    // nothing.
    EXPECT_TRUE(world().anySolidNear({0, 0, 0}, 5.0f, LayerMask::bit(kWalls)));
    EXPECT_FALSE(world().anySolidNear({0, 0, 0}, 5.0f, LayerMask::bit(0)));
    // The zone is no solid; the body beyond it is.
    EXPECT_FALSE(world().anySolidNear({10, 0, 0}, 1.0f, LayerMask::bit(0)));
    EXPECT_TRUE(world().anySolidNear({10, 0, 0}, 5.0f, LayerMask::bit(0)));
}

// Once a layer was asked about, what comes onto it, leaves it or leaves the
// world must be seen by the next question, as it was when each question
// searched the whole broadphase.
TEST_F(Queries, AnySolidNearFollowsObjectsOntoAndOffTheLayerAfterAQuestion)
{
    // These first questions come before any change, so that anything remembered about either layer
    // is already there to go stale.
    ASSERT_FALSE(world().anySolidNear({20, 0, 0}, 1.0f, LayerMask::bit(kWalls)));
    ASSERT_FALSE(world().anySolidNear({3, 0, 0}, 2.0f, LayerMask::bit(0)));
    SceneObject& late = box(scene, "LateWall", {21, 0, 0}, {1, 4, 4});
    late.setLayer(kWalls);
    // No step has run since the layer was set, so the new wall must be seen at once.
    EXPECT_TRUE(world().anySolidNear({20, 0, 0}, 1.0f, LayerMask::bit(kWalls)));

    SceneObject* wall = scene.find("Wall");
    ASSERT_NE(wall, nullptr);
    ASSERT_TRUE(world().anySolidNear({3, 0, 0}, 2.0f, LayerMask::bit(kWalls)));
    wall->setLayer(0);
    step(scene);
    EXPECT_FALSE(world().anySolidNear({3, 0, 0}, 2.0f, LayerMask::bit(kWalls)));
    // The wall must turn up on its new layer as well as vanish from the old one.
    EXPECT_TRUE(world().anySolidNear({3, 0, 0}, 2.0f, LayerMask::bit(0)));

    scene.remove(late);
    step(scene);
    EXPECT_FALSE(world().anySolidNear({20, 0, 0}, 1.0f, LayerMask::bit(kWalls)));
}

TEST(CompoundQueries, ReportTheChildColliderThatWasHit)
{
    Scene scene;
    SceneObject& car = scene.createObject("Car");
    auto& body = car.addComponent<RigidBody>();
    body.useGravity = false;
    SceneObject& front = box(scene, "Front", {0, 0, 2}, {1, 1, 1});
    // Both boxes hang below the car and have no body of their own, so they become parts of the
    // car's body.
    front.transform().setParent(&car);
    SceneObject& back = box(scene, "Back", {0, 0, -2}, {1, 1, 1});
    back.transform().setParent(&car);
    back.setLayer(kWalls);
    PhysicsWorld& world = PhysicsWorld::of(scene);
    auto hit = world.raycast({0, 0, 10}, {0, 0, -1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "Front");
    EXPECT_EQ(hit->rigidbody.get(), &body);
    // Masking out layer 0 must skip the front box but not the back one, so layers are judged by
    // child collider and not by body.
    auto past = world.raycast({0, 0, 10}, {0, 0, -1}, 100, ~LayerMask::bit(0));
    ASSERT_TRUE(past);
    EXPECT_EQ(past->object->name(), "Back");
}

} // namespace
} // namespace torvel
