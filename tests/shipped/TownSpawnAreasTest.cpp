// The town's spawn areas as shipped, beyond the shops and the school: the
// north half (houses, flats, the main street north of the shops, the north
// cross street) lies in a spawn area; the north area's spawn points stand on
// the walkable mesh and so deep inside it that a person made or shown there is
// beyond its spawner's hide distance from anyone stepping in; and the player
// walking in switches the area's spawner on and people appear, walking out
// switches it off.
#include "game/people/SpawnTrigger.h"
#include "game/people/Spawner.h"
#include "platform/nav/NavigationService.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "support/FrameSteps.h"
#include "support/ShippedTown.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace torvel {
namespace {

using test::kTownFrame;
constexpr float kTownWallsInside = 148.0f;  // the boundary walls stand at ±149.5

struct SpawnAreaBox {
    Vec3 min;
    Vec3 max;

    bool holds(const Vec3& p) const { return glm::all(glm::greaterThanEqual(p, min) && glm::lessThanEqual(p, max)); }
};

SpawnAreaBox boxOfSpawnArea(const SpawnTrigger& trigger)
{
    const BoxCollider* box = trigger.object().getComponent<BoxCollider>();
    const Vec3 centre = trigger.transform().position() + (box ? box->center : Vec3(0.0f));
    const Vec3 half = box ? box->size * 0.5f : Vec3(0.0f);
    return {centre - half, centre + half};
}

class TownSpawnAreas : public ::testing::Test {
protected:
    void SetUp() override { m_scene = test::openShippedTown().scene; }

    SpawnTrigger& northArea() const
    {
        SceneObject* area = m_scene->findPath("SpawnAreas/SpawnAreaNorth");
        EXPECT_NE(area, nullptr);
        return *area->getComponent<SpawnTrigger>();
    }

    Spawner& northSpawner() const { return *northArea().spawners.at(0).get(); }

    bool insideABuilding(const Vec3& p) const
    {
        const std::uint32_t buildings = LayerMask::bit(m_scene->layerIndex("Building"));
        return !PhysicsWorld::of(*m_scene).overlapSphere(p, 0.1f, buildings).empty();
    }

    void putPlayerAt(const Vec3& p)
    {
        m_scene->findPath("Player/Body")->getComponent<RigidBody>()->movePosition(p);
        m_scene->runSeconds(0.5f, kTownFrame);
    }

    std::shared_ptr<Scene> m_scene;
};

TEST_F(TownSpawnAreas, EveryOpenPlaceOfTheNorthHalfLiesInASpawnArea)
{
    std::vector<SpawnAreaBox> areas;
    for (const SpawnTrigger* trigger : m_scene->findObjectsOfType<SpawnTrigger>())
        areas.push_back(boxOfSpawnArea(*trigger));
    for (float z = 45.0f; z <= 145.0f; z += 10.0f) {
        for (float x = -70.0f; x <= 70.0f; x += 10.0f) {
            const Vec3 p(x, 1.0f, z);
            if (insideABuilding(p))
                continue;
            EXPECT_TRUE(std::any_of(areas.begin(), areas.end(), [&](const SpawnAreaBox& a) { return a.holds(p); }))
                << "nobody is ever made or shown at " << x << ", " << z;
        }
    }
}

TEST_F(TownSpawnAreas, NorthSpawnPointsStandOnTheMeshFarFromEveryWayIn)
{
    NavigationService& nav = NavigationService::of(*m_scene);
    nav.bake();
    ASSERT_NE(nav.mesh(), nullptr);
    const Spawner& spawner = northSpawner();
    const SpawnAreaBox area = boxOfSpawnArea(northArea());
    const Vec3 start = m_scene->findPath("Player/Body")->transform().position();
    ASSERT_FALSE(spawner.spawnPoints.empty());
    ASSERT_GT(spawner.hideDistance, 0.0f);
    for (const Ref<SceneObject>& point : spawner.spawnPoints) {
        ASSERT_TRUE(point);
        const Vec3 at = point->transform().position();
        const auto onMesh = nav.mesh()->nearestPoint(at, Vec3(0.5f, 1.0f, 0.5f));
        ASSERT_TRUE(onMesh.has_value()) << point->name();
        EXPECT_LT(glm::length(Vec2(onMesh->x - at.x, onMesh->z - at.z)), 0.3f) << point->name();
        EXPECT_TRUE(nav.mesh()->pathLength(start, at, NavigationService::kSnapHalfExtents).has_value())
            << point->name() << " is walled in";
        // Only faces inside the town's walls are ways in.
        for (int axis : {0, 2}) {
            for (float face : {area.min[axis], area.max[axis]}) {
                if (std::abs(face) >= kTownWallsInside)
                    continue;
                EXPECT_GE(std::abs(at[axis] - face), spawner.hideDistance)
                    << point->name() << " is in sight of the area's edge at " << face;
            }
        }
    }
}

TEST_F(TownSpawnAreas, WalkingIntoTheNorthSwitchesItsSpawnerOnAndOutSwitchesItOff)
{
    Spawner& spawner = northSpawner();
    EXPECT_FALSE(spawner.canSpawn) << "the player starts in the shops' street";
    putPlayerAt(Vec3(0.0f, 0.05f, 90.0f));
    EXPECT_TRUE(northArea().isInside());
    EXPECT_TRUE(spawner.canSpawn);
    m_scene->runSeconds(6.0f, kTownFrame);
    EXPECT_FALSE(spawner.listSpawns.empty()) << "nobody came out in the north";

    putPlayerAt(Vec3(0.0f, 0.05f, 0.0f));
    EXPECT_FALSE(northArea().isInside());
    EXPECT_FALSE(spawner.canSpawn);
}

} // namespace
} // namespace torvel
