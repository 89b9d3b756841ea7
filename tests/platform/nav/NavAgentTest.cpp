/*
 * Walks a NavAgent about a walled yard in a running scene and checks where it ends up and what it
 * reports on the way. The fixture builds the yard, bakes the mesh and then adds one agent; a test
 * gives it a destination and runs frames, on which the agent moves its object. Later tests build
 * scenes of their own to compare frame rates, reuse of a cached mesh, and which colliders count as
 * static geometry.
 */
#include "platform/nav/NavAgent.h"

#include "platform/nav/NavTestWorld.h"
#include "platform/nav/NavigationService.h"
#include "platform/nav/StaticGeometry.h"
#include "platform/physics/RigidBody.h"
#include "support/TempStoreDir.h"
#include "support/FrameSteps.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using test::kFrame;
// The straight line from start to goal is 10 m along x and runs into the wall, so reaching the
// goal takes a detour.
const Vec3 kStart{-5.0f, 0.0f, 0.0f};
const Vec3 kGoal{5.0f, 0.0f, 0.0f};

// On the ground plane: the mesh surface lies up to a cell height above the floor.
float groundDistance(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

class NavAgentTest : public ::testing::Test {
protected:
    // The order matters: the mesh is baked before the agent joins, and the object is placed before
    // it gets its NavAgent, so the agent starts at kStart. A failed ASSERT here keeps the test
    // body from running.
    void SetUp() override
    {
        test::buildYard(m_scene);
        m_nav = &NavigationService::of(m_scene);
        m_nav->bake();
        ASSERT_NE(m_nav->mesh(), nullptr);
        SceneObject& person = m_scene.createObject("Person");
        person.transform().setPosition(kStart);
        m_agent = &person.addComponent<NavAgent>();
    }

    // Runs frames until the agent arrives or the time is up; true on arrival.
    bool walk(float seconds)
    {
        for (float t = 0; t < seconds; t += kFrame) {
            m_scene.runFrame(kFrame);
            const Vec3 p = m_agent->transform().position();
            // Sampled only on frames run by walk(), not on those a test runs through the scene
            // itself, and never cleared, so it covers repeated calls.
            m_crossedWall = m_crossedWall || test::insideWall(p);
            if (m_agent->hasArrived())
                return true;
        }
        return false;
    }

    Vec3 position() const { return m_agent->transform().position(); }

    Scene m_scene;
    NavigationService* m_nav = nullptr;
    NavAgent* m_agent = nullptr;
    bool m_crossedWall = false;
};

TEST_F(NavAgentTest, WalksRoundTheWallToTheDestination)
{
    ASSERT_TRUE(m_agent->SetDestination(kGoal));
    // The path may be ready at once or still be planned; either will do right after the call.
    EXPECT_TRUE(m_agent->pathPending() || m_agent->hasPath());
    ASSERT_TRUE(walk(10.0f));
    EXPECT_FALSE(m_crossedWall);
    EXPECT_NEAR(position().y, 0.0f, 0.05f) << "standing on the floor, not above it";
    EXPECT_LT(groundDistance(position(), kGoal), NavAgent::kArrivalTolerance + 0.05f);
    // Arriving drops the path, so nothing is left to walk even though the agent may stop a little
    // short of the goal.
    EXPECT_FLOAT_EQ(m_agent->remainingDistance(), 0.0f);
    EXPECT_FALSE(m_agent->hasPath());
}

TEST_F(NavAgentTest, RemainingDistanceFollowsThePathNotTheStraightLine)
{
    m_agent->SetDestination(kGoal);
    m_scene.runFrames(5, kFrame);
    EXPECT_FALSE(m_agent->pathPending());
    EXPECT_TRUE(m_agent->hasPath());
    // Round an end of the wall the way is over 15 m against 10 m straight, so a margin of 2 m
    // still holds after five frames of walking.
    EXPECT_GT(m_agent->remainingDistance(), glm::distance(position(), kGoal) + 2.0f);
    EXPECT_GT(glm::length(m_agent->velocity()), 0.5f);
    const Vec3 heading = glm::normalize(Vec3(m_agent->velocity().x, 0, m_agent->velocity().z));
    // A dot product of 0.7 means within about 45 degrees: the body turns gradually and need not
    // face its heading yet.
    EXPECT_GT(glm::dot(m_agent->transform().forward(), heading), 0.7f) << "turning towards where it walks";
}

TEST_F(NavAgentTest, StopHaltsAndResumeFinishesTheWalk)
{
    m_agent->SetDestination(kGoal);
    m_scene.runSeconds(1.0f, kFrame);
    m_agent->Stop();
    EXPECT_TRUE(m_agent->isStopped());
    m_scene.runSeconds(1.0f, kFrame);  // long enough to brake from full speed
    // Taken after the braking second, so the comparison below covers only time in which the agent
    // should stand.
    const Vec3 halted = position();
    m_scene.runSeconds(1.0f, kFrame);
    EXPECT_LT(glm::distance(position(), halted), 0.01f);
    // Stopping keeps the path and the destination, which is why Resume() needs no new
    // SetDestination().
    EXPECT_TRUE(m_agent->hasPath());
    EXPECT_FALSE(m_agent->hasArrived());

    m_agent->Resume();
    EXPECT_FALSE(m_agent->isStopped());
    EXPECT_TRUE(walk(10.0f));
    EXPECT_FALSE(m_crossedWall);
}

TEST_F(NavAgentTest, DestinationSetWhileStoppedWaitsForResume)
{
    m_agent->Stop();
    EXPECT_TRUE(m_agent->SetDestination(kGoal));
    m_scene.runSeconds(1.0f, kFrame);
    // Accepting the destination must not set a stopped agent moving.
    EXPECT_LT(groundDistance(position(), kStart), 0.01f);
    m_agent->Resume();
    EXPECT_TRUE(walk(10.0f));
}

TEST_F(NavAgentTest, SpeedIsTheTopSpeed)
{
    m_agent->speed = 1.0f;
    // Straight along z on the agent's own side of the wall, 8 m away. After two seconds at 1 m/s
    // it is past speeding up and far from braking, so the speed read is the top speed.
    m_agent->SetDestination(Vec3(-5, 0, 8));
    m_scene.runSeconds(2.0f, kFrame);
    EXPECT_LE(glm::length(m_agent->velocity()), 1.0f + 1e-3f);
    EXPECT_GT(glm::length(m_agent->velocity()), 0.9f);
}

TEST_F(NavAgentTest, OffTheMeshDestinationIsRefused)
{
    EXPECT_FALSE(m_agent->SetDestination(Vec3(50, 0, 50)));
    // A refused destination leaves none behind.
    EXPECT_FALSE(m_agent->hasDestination());
}

TEST_F(NavAgentTest, WarpJumpsAndDropsTheDestination)
{
    m_agent->SetDestination(kGoal);
    ASSERT_TRUE(m_agent->Warp(Vec3(4, 0, -8)));
    EXPECT_LT(groundDistance(position(), Vec3(4, 0, -8)), 0.05f);
    EXPECT_FALSE(m_agent->hasDestination());
    // Half a second more shows that the agent neither walks on to the old goal nor returns to
    // where it was.
    m_scene.runSeconds(0.5f, kFrame);
    EXPECT_LT(groundDistance(position(), Vec3(4, 0, -8)), 0.05f);
}

TEST_F(NavAgentTest, ObjectMovedByGameCodeWalksOnFromThere)
{
    m_agent->SetDestination(kGoal);
    m_scene.runFrames(3, kFrame);
    m_agent->transform().setPosition(Vec3(5, 0, -8));  // a spawner placing it elsewhere
    m_scene.runFrame(kFrame);
    // The agent takes a step in the same frame, so the margin allows for some walking from the new
    // place. The destination still stands, now 8 m away with no wall between.
    EXPECT_LT(groundDistance(position(), Vec3(5, 0, -8)), 0.2f);
    EXPECT_TRUE(walk(5.0f));
}

TEST_F(NavAgentTest, PushedALittleItIsFollowedAndKeepsItsPath)
{
    m_agent->SetDestination(kGoal);
    m_scene.runFrames(10, kFrame);
    // What a collision does to a body: a shove across, a little off the ground.
    const Vec3 pushed = position() + Vec3(0.3f, 0.04f, 0.0f);
    m_agent->transform().setPosition(pushed);
    m_scene.runFrame(kFrame);
    EXPECT_LT(groundDistance(position(), pushed), 0.15f);
    EXPECT_TRUE(m_agent->hasPath());
    // Read after a single frame: a small shove must not start a new search for a path, as the old
    // one still serves.
    EXPECT_FALSE(m_agent->pathPending());
    EXPECT_TRUE(walk(5.0f));
}

// A person's body: a dynamic body that the agent places, which the mesh holds
// off the floor. Blows read its speed, so it must not gather a fall of its own
// standing, nor walk faster than the agent by moving on its own between steps.
TEST_F(NavAgentTest, ABodyItPlacesGathersNoSpeedStandingOrWalking)
{
    RigidBody& body = m_agent->object().addComponent<RigidBody>();
    body.mass = 60.0f;
    m_scene.runSeconds(3.0f, kFrame);
    // Under normal gravity, three seconds of unchecked falling would build up nearly 30 m/s.
    EXPECT_LT(glm::length(body.velocity()), 0.5f) << "standing three seconds, not falling where it stands";
    EXPECT_NEAR(position().y, 0.0f, 0.05f);

    m_agent->SetDestination(Vec3(-5, 0, 8));
    const Vec3 from = position();
    m_scene.runSeconds(1.0f, kFrame);
    // The body is moved by being placed, so its own velocity stays small even while it walks.
    EXPECT_LT(glm::length(body.velocity()), 0.5f);
    EXPECT_LE(groundDistance(position(), from), m_agent->speed * 1.0f + 0.05f) << "no faster than the agent walks";
    // Without this lower bound, an agent that never set off would pass the checks above.
    EXPECT_GT(groundDistance(position(), from), 1.0f);
}

TEST_F(NavAgentTest, PlacedRightAfterJoiningStartsFromTheNewPlace)
{
    m_agent->transform().setPosition(Vec3(5, 0, 8));  // as a pool does after copying a template
    m_scene.runFrames(5, kFrame);
    // SetUp let the agent join at kStart; if it held on to that place, these frames would pull the
    // object back.
    EXPECT_LT(groundDistance(position(), Vec3(5, 0, 8)), 0.01f);
}

TEST_F(NavAgentTest, RemovedAgentFreesItsSeat)
{
    EXPECT_EQ(m_nav->agentCount(), 1u);
    m_scene.remove(m_agent->object());
    m_scene.runFrame(kFrame);
    EXPECT_EQ(m_nav->agentCount(), 0u);
}

// Where an agent is after `seconds` of game time run in frames of `frame`.
Vec3 walkedFor(float seconds, float frame, NavigationConfig config = {})
{
    // A scene of its own for each call, so that two results differ only by the arguments. The
    // service is added with its config before the agent joins.
    Scene scene;
    test::buildYard(scene);
    scene.addService<NavigationService>(scene, std::move(config));
    SceneObject& person = scene.createObject("Person");
    person.transform().setPosition(kStart);
    auto& agent = person.addComponent<NavAgent>();
    agent.SetDestination(kGoal);
    scene.runSeconds(seconds, frame);
    return person.transform().position();
}

TEST(NavAgentTiming, MovesWithTheFixedStepWhateverTheFrameRate)
{
    const Vec3 at50 = walkedFor(2.0f, 0.02f);
    // Equal frame lengths must give exactly the same position, with no tolerance. The two below
    // cover the same two seconds in 200 and in 50 frames and may differ by rounding only.
    EXPECT_EQ(walkedFor(2.0f, 0.02f), at50) << "a rerun is the same walk";
    EXPECT_LT(glm::distance(walkedFor(2.0f, 0.01f), at50), 1e-4f);
    EXPECT_LT(glm::distance(walkedFor(2.0f, 0.04f), at50), 1e-4f);
}

TEST(NavAgentTiming, SecondStartOfTheSceneUsesTheCachedMesh)
{
    // Declared before the scenes, so it is destroyed after them and the cache folder outlasts both
    // services.
    test::TempStoreDir dir;
    NavigationConfig config;
    config.sceneFile = dir.file("yard.json");
    config.cacheFolder = dir.path() / "cache";
    Scene first;
    test::buildYard(first);
    auto& nav = first.addService<NavigationService>(first, config);
    nav.bake();
    EXPECT_EQ(nav.cache().buildCount(), 1);

    Scene second;
    test::buildYard(second);
    auto& again = second.addService<NavigationService>(second, config);
    again.bake();
    // Same yard and same settings: the second service takes the mesh that the first one left in
    // the cache folder and builds nothing.
    EXPECT_EQ(again.cache().buildCount(), 0);
    EXPECT_EQ(again.cache().reuseCount(), 1);
    // A walk with the cache must match one with the default settings exactly, so the stored mesh
    // has to be as good as a new one.
    EXPECT_EQ(walkedFor(2.0f, 0.02f, config), walkedFor(2.0f, 0.02f));
}

TEST(StaticGeometry, TakesOnlyStaticSolidColliders)
{
    Scene scene;
    test::addBox(scene, "Ground", Vec3(0), Vec3(10, 1, 10));
    test::addBox(scene, "Zone", Vec3(0), Vec3(2)).getComponent<BoxCollider>()->isTrigger = true;
    test::addBox(scene, "Crate", Vec3(0), Vec3(1)).addComponent<RigidBody>();
    SceneObject& car = scene.createObject("Car");
    car.addComponent<RigidBody>();
    // The door has no body of its own but hangs from the car, whose body can move it, so it is not
    // static either.
    test::addBox(scene, "Door", Vec3(0), Vec3(1)).transform().setParent(&car);
    test::addBox(scene, "Hidden", Vec3(0), Vec3(1)).setActive(false);

    const NavGeometry geometry = collectStaticGeometry(scene);
    // A box has six faces of two triangles each, 12 in all; any other object let in would raise
    // the count.
    EXPECT_EQ(geometry.triangleCount(), 12) << "the ground alone";
    Vec3 min;
    Vec3 max;
    geometry.bounds(min, max);
    EXPECT_FLOAT_EQ(max.x, 5.0f);
}

TEST(StaticGeometry, RespectsTheObjectsPlacementAndScale)
{
    Scene scene;
    SceneObject& box = test::addBox(scene, "Ground", Vec3(10, 0, 0), Vec3(1));
    box.transform().setLocalScale(Vec3(4, 1, 2));
    box.transform().setRotation(quatFromEulerDegrees(Vec3(0, 90, 0)));
    Vec3 min;
    Vec3 max;
    collectStaticGeometry(scene).bounds(min, max);
    // Turned a quarter round y, the 4 m along x now lies along z.
    EXPECT_NEAR(max.x - min.x, 2.0f, 1e-4f);
    EXPECT_NEAR(max.z - min.z, 4.0f, 1e-4f);
    // The box reaches from 9 to 11 along x: scale and rotation act about its own centre and leave
    // its position alone.
    EXPECT_NEAR((max.x + min.x) * 0.5f, 10.0f, 1e-4f);
}

} // namespace
} // namespace torvel
