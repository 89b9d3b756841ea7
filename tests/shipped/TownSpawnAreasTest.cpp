// The town's spawn areas as shipped, beyond the shops, the school, the gym and
// the park: the north and south ends of the town (houses, flats, the main
// street beyond the shops, the cross streets) lie in spawn areas; their spawn
// points stand on the walkable mesh and so deep inside their area that a
// person made or shown there is beyond its spawner's hide distance from anyone
// stepping in; and the player walking in switches an area's spawner on and
// people appear, walking out switches it off.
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
#include <string>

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

    SpawnTrigger& area(const std::string& name) const
    {
        SceneObject* found = m_scene->findPath("SpawnAreas/" + name);
        EXPECT_NE(found, nullptr) << name;
        return *found->getComponent<SpawnTrigger>();
    }

    Spawner& spawnerOf(const std::string& name) const { return *area(name).spawners.at(0).get(); }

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

struct OuterSpawnArea {
    const char* name;
    Vec3 onItsMainStreet;  // a place the player can be put
};

const OuterSpawnArea kOuterSpawnAreas[] = {
    {"SpawnAreaNorth", {0.0f, 0.05f, 90.0f}},
    {"SpawnAreaSouth", {0.0f, 0.05f, -90.0f}},
};

TEST_F(TownSpawnAreas, EveryOpenPlaceOfTheTownsEndsLiesInASpawnArea)
{
    std::vector<SpawnAreaBox> areas;
    for (const SpawnTrigger* trigger : m_scene->findObjectsOfType<SpawnTrigger>())
        areas.push_back(boxOfSpawnArea(*trigger));
    for (float end : {-1.0f, 1.0f}) {
        for (float along = 45.0f; along <= 145.0f; along += 10.0f) {
            for (float x = -70.0f; x <= 70.0f; x += 10.0f) {
                const Vec3 p(x, 1.0f, end * along);
                if (insideABuilding(p))
                    continue;
                EXPECT_TRUE(std::any_of(areas.begin(), areas.end(), [&](const SpawnAreaBox& a) { return a.holds(p); }))
                    << "nobody is ever made or shown at " << p.x << ", " << p.z;
            }
        }
    }
}

TEST_F(TownSpawnAreas, OuterSpawnPointsStandOnTheMeshFarFromEveryWayIn)
{
    NavigationService& nav = NavigationService::of(*m_scene);
    nav.bake();
    ASSERT_NE(nav.mesh(), nullptr);
    const Vec3 start = m_scene->findPath("Player/Body")->transform().position();
    for (const OuterSpawnArea& outer : kOuterSpawnAreas) {
        const Spawner& spawner = spawnerOf(outer.name);
        const SpawnAreaBox box = boxOfSpawnArea(area(outer.name));
        ASSERT_FALSE(spawner.spawnPoints.empty()) << outer.name;
        ASSERT_GT(spawner.hideDistance, 0.0f) << outer.name;
        for (const Ref<SceneObject>& point : spawner.spawnPoints) {
            ASSERT_TRUE(point);
            const Vec3 at = point->transform().position();
            const std::string where = std::string(outer.name) + "/" + point->name();
            const auto onMesh = nav.mesh()->nearestPoint(at, Vec3(0.5f, 1.0f, 0.5f));
            ASSERT_TRUE(onMesh.has_value()) << where;
            EXPECT_LT(glm::length(Vec2(onMesh->x - at.x, onMesh->z - at.z)), 0.3f) << where;
            EXPECT_TRUE(nav.mesh()->pathLength(start, at, NavigationService::kSnapHalfExtents).has_value())
                << where << " is walled in";
            // Only faces inside the town's walls are ways in.
            for (int axis : {0, 2}) {
                for (float face : {box.min[axis], box.max[axis]}) {
                    if (std::abs(face) >= kTownWallsInside)
                        continue;
                    EXPECT_GE(std::abs(at[axis] - face), spawner.hideDistance)
                        << where << " is in sight of the area's edge at " << face;
                }
            }
        }
    }
}

TEST_F(TownSpawnAreas, WalkingIntoAnOuterAreaSwitchesItsSpawnerOnAndOutSwitchesItOff)
{
    for (const OuterSpawnArea& outer : kOuterSpawnAreas) {
        Spawner& spawner = spawnerOf(outer.name);
        EXPECT_FALSE(spawner.canSpawn) << "the player starts in the shops' street";
        putPlayerAt(outer.onItsMainStreet);
        EXPECT_TRUE(area(outer.name).isInside()) << outer.name;
        EXPECT_TRUE(spawner.canSpawn) << outer.name;
        m_scene->runSeconds(6.0f, kTownFrame);
        EXPECT_FALSE(spawner.listSpawns.empty()) << "nobody came out in " << outer.name;

        putPlayerAt(Vec3(0.0f, 0.05f, 0.0f));
        EXPECT_FALSE(area(outer.name).isInside()) << outer.name;
        EXPECT_FALSE(spawner.canSpawn) << outer.name;
    }
}

} // namespace
} // namespace torvel
