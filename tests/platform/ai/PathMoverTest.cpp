/*
 * Walks objects along waypoint paths in simulated time and checks where they end up. makePath lays
 * out the points, makeWalker puts a PathMover near them, and the scene's frames do the moving. The
 * cases cover the three path modes, the choice of the first point, facing, stopping and a path
 * that does not exist. The last two tests hand the walking to a NavAgent and the starting of it to
 * a behaviour tree.
 */
#include "platform/ai/PathMover.h"

#include "platform/ai/BehaviourTreeTask.h"
#include "platform/ai/WaypointPath.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavTestWorld.h"
#include "platform/nav/NavigationService.h"
#include "support/FrameSteps.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using test::kFrame;

// The points are children of the path object, and the order they are created in is the order they
// are walked in.
SceneObject& makePath(Scene& scene, const std::string& name, const std::vector<Vec3>& points)
{
    SceneObject& path = scene.createObject(name);
    path.addComponent<WaypointPath>();
    for (std::size_t i = 0; i < points.size(); ++i)
        scene.createObject("P" + std::to_string(i), &path).transform().setPosition(points[i]);
    return path;
}

PathMover& makeWalker(Scene& scene, const Vec3& at, const std::string& pathName, PathMode mode)
{
    SceneObject& walker = scene.createObject("Walker");
    walker.transform().setPosition(at);
    auto& mover = walker.addComponent<PathMover>();
    mover.pathName = pathName;
    mover.mode = mode;
    // At one metre a second, the seconds a test runs equal the metres walked, which the expected
    // places below count on.
    mover.speed = 1.0f;
    return mover;
}

// A right-angled triangle: 2 m along x, 2 m along z, and the way back.
const std::vector<Vec3> kTriangle = {Vec3(0, 0, 0), Vec3(2, 0, 0), Vec3(2, 0, 2)};

struct ModeCase {
    const char* name;
    PathMode mode;
    float seconds;
    Vec3 expected;
    bool finished;
};

class PathMoverModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(PathMoverModes, PlaceAfterAWhile)
{
    const ModeCase& c = GetParam();
    Scene scene;
    makePath(scene, "Route", kTriangle);
    PathMover& mover = makeWalker(scene, Vec3(0), "Route", c.mode);
    scene.runSeconds(c.seconds, kFrame);
    const Vec3 at = mover.transform().position();
    EXPECT_NEAR(at.x, c.expected.x, 0.05f);
    EXPECT_NEAR(at.z, c.expected.z, 0.05f);
    EXPECT_EQ(mover.IsFinished(), c.finished);
}

// A metre along the way back moves this far on x and on z. It stands above the table because the
// table's initialiser reads it.
const float kDiagonal = 1.0f / std::sqrt(2.0f);
// The legs are 2, 2 and about 2.83 m, so a lap is about 6.83 m. Loop after 5 s is 1 m into the way
// back, at about (1.29, 0, 1.29); a lap and 1 s more gives (1, 0, 0). PingPong reaches the end at
// 4 s, so 5 s is 1 m back from it and 8 s is the start again, still not finished. Once arrives at
// 4 s and is still there at 6 s.
const ModeCase kModeCases[] = {
    {"OnceHalfWay", PathMode::Once, 1.0f, Vec3(1, 0, 0), false},
    {"OnceAtTheEndStops", PathMode::Once, 6.0f, Vec3(2, 0, 2), true},
    {"LoopClosesTheRing", PathMode::Loop, 5.0f, Vec3(2 - kDiagonal, 0, 2 - kDiagonal), false},
    {"LoopStartsAgain", PathMode::Loop, 4.0f + 2.0f * std::sqrt(2.0f) + 1.0f, Vec3(1, 0, 0), false},
    {"PingPongTurnsBack", PathMode::PingPong, 5.0f, Vec3(2, 0, 1), false},
    {"PingPongReturnsToTheStart", PathMode::PingPong, 8.0f, Vec3(0, 0, 0), false},
};

INSTANTIATE_TEST_SUITE_P(Modes, PathMoverModes, ::testing::ValuesIn(kModeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PathMover, StartsFromTheNearestPoint)
{
    Scene scene;
    makePath(scene, "Route", kTriangle);
    // About 0.28 m from the point with index 2 and 1.8 m from index 1, so the walk joins the route
    // at its last point instead of going to the first.
    PathMover& mover = makeWalker(scene, Vec3(2.2f, 0, 1.8f), "Route", PathMode::Loop);
    scene.runFrame(kFrame);
    EXPECT_EQ(mover.targetIndex(), 2);
}

TEST(PathMover, FacesTheWayItWalks)
{
    Scene scene;
    makePath(scene, "Route", kTriangle);
    PathMover& mover = makeWalker(scene, Vec3(0), "Route", PathMode::Loop);
    scene.runSeconds(1.0f, kFrame);
    EXPECT_NEAR(glm::dot(mover.transform().forward(), Vec3(1, 0, 0)), 1.0f, 1e-4f);
    // Three seconds in all: 2 m along x and 1 m into the leg along z, so the turn at the corner
    // must be complete.
    scene.runSeconds(2.0f, kFrame);
    EXPECT_NEAR(glm::dot(mover.transform().forward(), Vec3(0, 0, 1)), 1.0f, 1e-4f);
}

TEST(PathMover, UnknownPathLeavesTheObjectInPlace)
{
    Scene scene;
    PathMover& mover = makeWalker(scene, Vec3(1, 0, 1), "Nowhere", PathMode::Loop);
    scene.runSeconds(1.0f, kFrame);
    EXPECT_EQ(mover.transform().position(), Vec3(1, 0, 1));
    // A tree that calls this gets a failure at once instead of waiting on a walk that cannot
    // begin.
    EXPECT_EQ(mover.FollowPath(), TaskStatus::Failure);
}

TEST(PathMover, StopMovingHolds)
{
    Scene scene;
    makePath(scene, "Route", kTriangle);
    PathMover& mover = makeWalker(scene, Vec3(0), "Route", PathMode::Loop);
    scene.runSeconds(0.5f, kFrame);
    mover.StopMoving();
    const Vec3 held = mover.transform().position();
    scene.runSeconds(1.0f, kFrame);
    EXPECT_EQ(mover.transform().position(), held);
}

TEST(PathMover, WithAnAgentWalksThePointsRoundTheWall)
{
    Scene scene;
    test::buildYard(scene);
    makePath(scene, "Route", {Vec3(-5, 0, 0), Vec3(5, 0, 0)});
    // Bakes after the yard is built, so that the walls are there to be routed round.
    NavigationService::of(scene).bake();
    PathMover& mover = makeWalker(scene, Vec3(-5, 0, 0), "Route", PathMode::Once);
    mover.speed = 3.5f;
    auto& agent = mover.object().addComponent<NavAgent>();
    bool crossed = false;
    // Bounded at 12 simulated seconds so that a stuck walker fails the test instead of hanging it.
    // The place is tested after each frame, because the end position alone would not show a walk
    // through the wall.
    for (float t = 0; t < 12.0f && !mover.IsFinished(); t += kFrame) {
        scene.runFrame(kFrame);
        crossed = crossed || test::insideWall(mover.transform().position());
    }
    EXPECT_TRUE(mover.IsFinished());
    EXPECT_FALSE(crossed);
    EXPECT_NEAR(mover.transform().position().x, 5.0f, 0.35f);
    // The agent does the walking here, so it has to take over the mover's speed.
    EXPECT_FLOAT_EQ(agent.speed, 3.5f);
}

TEST(PathMover, TreeFollowsThePathUntilItEnds)
{
    Scene scene;
    makePath(scene, "Route", {Vec3(0), Vec3(1, 0, 0)});
    PathMover& mover = makeWalker(scene, Vec3(0), "Route", PathMode::Once);
    // Leaves the start of the walk to the tree's FollowPath call. Without a restart the task keeps
    // its Success after the 1 m walk, where the check at 1.5 s can read it.
    mover.moveOnStart = false;
    auto& task = mover.object().addComponent<BehaviourTreeTask>();
    task.restartOnComplete = false;
    task.setTree(BehaviourTree::parse(nlohmann::json::parse(R"({"root": {"call": "FollowPath"}})"), "follow.json"));
    scene.runSeconds(0.5f, kFrame);
    EXPECT_EQ(task.status(), TaskStatus::Running);
    scene.runSeconds(1.0f, kFrame);
    EXPECT_EQ(task.status(), TaskStatus::Success);
    EXPECT_NEAR(mover.transform().position().x, 1.0f, 1e-4f);
}

} // namespace
} // namespace torvel
