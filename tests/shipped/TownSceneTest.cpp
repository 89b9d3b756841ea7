// The town's ground and collision, from the scene file as the game loads it:
// the ground has no holes, the streets are clear to walk, the station
// platforms are reached by ramps, and the player prefab in the scene walks the
// main street and climbs a platform ramp without falling or sticking.
#include "platform/core/DataPaths.h"
#include "platform/input/InputService.h"
#include "platform/input/ManualInputSource.h"
#include "platform/nav/NavigationService.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneLoader.h"
#include "support/FrameSteps.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using test::kTownFrame;
constexpr float kPlatformHeight = 0.4f;
constexpr float kTrackX = 80.0f;
constexpr float kPlatformX = kTrackX - 4.5f;
constexpr std::uint32_t kPersonLayer = 8;
constexpr std::uint32_t kPlayerLayers = (1u << 12) | (1u << 13) | (1u << 14);  // body, fists, puppet
constexpr std::uint32_t kTownOnly = ~((1u << kPersonLayer) | kPlayerLayers);  // the player stands in the main street

class TownSceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DataPaths::setRoot(TORVEL_SOURCE_DATA_DIR);
        SceneLoader loader(DataPaths::root());
        m_scene = loader.loadScene("main");
        m_input = m_scene->addService<InputService>().addSource(std::make_shared<test::ManualInputSource>());
        m_scene->runFrame(kTownFrame);
    }

    // The height of the first solid surface under a point, looking down from
    // 30 m; roofs (the station's shelter, the shops' awnings) are no ground.
    std::optional<float> surfaceAt(float x, float z) const
    {
        const std::uint32_t notRoofs = ~LayerMask::bit(m_scene->layerIndex("Roof"));
        auto hit = PhysicsWorld::of(*m_scene).raycast(Vec3(x, 30, z), Vec3(0, -1, 0), 40.0f, notRoofs);
        return hit ? std::optional<float>(hit->point.y) : std::nullopt;
    }

    SceneObject& body() const { return *m_scene->find("Player")->child(0); }

    void walk(Vec2 stick, float seconds)
    {
        m_input->setAxis("Joystick", stick);
        m_scene->runSeconds(seconds, kTownFrame);
        m_input->setAxis("Joystick", Vec2(0.0f));
    }

    std::unique_ptr<Scene> m_scene;
    std::shared_ptr<test::ManualInputSource> m_input;
};

TEST_F(TownSceneTest, GroundCoversTheTownInsideItsWalls)
{
    for (float x = -145; x <= 145; x += 10)
        for (float z = -145; z <= 145; z += 10)
            ASSERT_TRUE(surfaceAt(x, z).has_value()) << "no ground at " << x << ", " << z;
}

TEST_F(TownSceneTest, StreetsAreClearOfObstaclesAtBodyHeight)
{
    struct Street {
        const char* name;
        Vec3 from, to;
    };
    const Street streets[] = {
        {"main street", {0, 1, -145}, {0, 1, 145}},
        {"north cross street", {-145, 1, 55}, {145, 1, 55}},
        {"south cross street", {-145, 1, -55}, {145, 1, -55}},
    };
    for (const Street& s : streets) {
        const Vec3 along = s.to - s.from;
        auto hit = PhysicsWorld::of(*m_scene).sphereCast(s.from, 0.5f, glm::normalize(along), glm::length(along),
                                                         kTownOnly);
        EXPECT_FALSE(hit.has_value()) << s.name << " is blocked by " << (hit && hit->object ? hit->object->path() : "");
    }
}

TEST_F(TownSceneTest, PlatformRampsRiseSteadilyFromTheGroundToThePlatform)
{
    for (float station : {-100.0f, 100.0f}) {
        EXPECT_NEAR(*surfaceAt(kPlatformX, station), kPlatformHeight, 0.02f);
        for (float outward : {-1.0f, 1.0f}) {
            float last = kPlatformHeight + 0.01f;
            for (float d = 20.2f; d <= 23.8f; d += 0.4f) {
                const float h = surfaceAt(kPlatformX, station + outward * d).value_or(-1.0f);
                EXPECT_LT(h, last) << "station " << station << ", " << d << " m out";
                EXPECT_GE(h, -0.01f);
                last = h;
            }
            EXPECT_NEAR(*surfaceAt(kPlatformX, station + outward * 24.5f), 0.0f, 0.02f);
        }
    }
}

TEST_F(TownSceneTest, PlayerWalksUpTheMainStreetOnTheGround)
{
    const Vec3 start = body().transform().position();
    walk(Vec2(0, 1), 5.0f);
    const Vec3 end = body().transform().position();
    EXPECT_GT(end.z - start.z, 10.0f) << "the player did not get far";
    EXPECT_NEAR(end.y, 0.0f, 0.15f);
}

TEST_F(TownSceneTest, PlayerClimbsTheRampOntoAStationPlatform)
{
    const Vec3 foot(kPlatformX, 0.05f, -127.0f);  // south of the south station's south ramp
    body().getComponent<RigidBody>()->movePosition(foot);
    m_scene->runSeconds(0.5f, kTownFrame);
    walk(Vec2(0, 1), 3.0f);
    const Vec3 end = body().transform().position();
    EXPECT_GT(end.z, -119.0f) << "stuck at the ramp";
    EXPECT_NEAR(end.y, kPlatformHeight, 0.1f) << "not standing on the platform";
}

// Townspeople walk between these; one off the mesh or walled in would leave
// them standing where they were spawned.
TEST_F(TownSceneTest, EveryDestinationIsReachableOnFootFromThePlayersStart)
{
    NavigationService& nav = NavigationService::of(*m_scene);
    nav.bake();
    ASSERT_NE(nav.mesh(), nullptr);
    const SceneObject* destinations = m_scene->findPath("Destinations");
    ASSERT_NE(destinations, nullptr);
    ASSERT_FALSE(destinations->transform().children().empty());
    const Vec3 start = body().transform().position();
    for (const SceneObject* place : destinations->transform().children()) {
        const Vec3 at = place->transform().position();
        const auto onMesh = nav.mesh()->nearestPoint(at, Vec3(0.5f, 1.0f, 0.5f));
        ASSERT_TRUE(onMesh.has_value()) << place->name();
        EXPECT_LT(glm::length(Vec2(onMesh->x - at.x, onMesh->z - at.z)), 0.3f) << place->name();
        EXPECT_TRUE(nav.mesh()->pathLength(start, at, NavigationService::kSnapHalfExtents).has_value()) << place->name();
    }
}

} // namespace
} // namespace torvel
