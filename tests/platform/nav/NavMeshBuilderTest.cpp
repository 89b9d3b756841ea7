#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshBuilder.h"

#include "platform/nav/NavTestWorld.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

constexpr Vec3 kProbe{0.5f, 1.0f, 0.5f};

std::unique_ptr<NavMesh> buildYardMesh()
{
    auto data = NavMeshBuilder::build(test::yardGeometry(), NavBuildSettings{});
    return data ? NavMesh::fromData(std::move(*data)) : nullptr;
}

TEST(NavMeshBuilder, WalkGoesRoundTheWallNotThroughIt)
{
    auto mesh = buildYardMesh();
    ASSERT_NE(mesh, nullptr);
    const auto length = mesh->pathLength(Vec3(-5, 0, 0), Vec3(5, 0, 0), kProbe);
    ASSERT_TRUE(length.has_value());
    // Round an end of the wall (z = ±6, plus the agent radius): at least
    // 2 * sqrt(5² + 6²), far more than the 10 m straight line.
    EXPECT_GT(*length, 2.0f * std::sqrt(25.0f + 36.0f));
    EXPECT_LT(*length, 20.0f);
}

TEST(NavMeshBuilder, KeepsTheAgentRadiusOffWalls)
{
    auto mesh = buildYardMesh();
    ASSERT_NE(mesh, nullptr);
    // Closer to the wall than the 0.3 m radius: the nearest point on the mesh
    // lies about a radius away from its face.
    const auto nearWall = mesh->nearestPoint(Vec3(0.6f, 0, 0), kProbe);
    ASSERT_TRUE(nearWall.has_value());
    EXPECT_GE(nearWall->x, 0.5f + 0.25f);
}

TEST(NavMeshBuilder, TopOfATallBlockIsAnIslandOutOfReach)
{
    NavGeometry geometry = test::yardGeometry();
    geometry.addBox(Vec3(6, 1, 6), Vec3(4, 2, 4));
    auto data = NavMeshBuilder::build(geometry, NavBuildSettings{});
    ASSERT_TRUE(data.has_value());
    auto mesh = NavMesh::fromData(std::move(*data));
    // Walkable up there, but 2 m up is beyond the 0.4 m climb.
    EXPECT_TRUE(mesh->nearestPoint(Vec3(6, 2, 6), kProbe).has_value());
    EXPECT_FALSE(mesh->pathLength(Vec3(-5, 0, 0), Vec3(6, 2, 6), kProbe).has_value());
    EXPECT_TRUE(mesh->pathLength(Vec3(-5, 0, 0), Vec3(3, 0, 3), kProbe).has_value());
}

TEST(NavMeshBuilder, NothingWalkableGivesNoMesh)
{
    NavGeometry wallOnly;
    wallOnly.addTriangle(Vec3(0, 0, 0), Vec3(0, 2, 0), Vec3(0, 0, 2));  // vertical
    std::string why;
    EXPECT_FALSE(NavMeshBuilder::build(NavGeometry{}, NavBuildSettings{}, &why).has_value());
    EXPECT_FALSE(why.empty());
    EXPECT_FALSE(NavMeshBuilder::build(wallOnly, NavBuildSettings{}).has_value());
}

TEST(NavMeshBuilder, RejectsDataDetourCannotRead)
{
    EXPECT_EQ(NavMesh::fromData({}), nullptr);
    EXPECT_EQ(NavMesh::fromData(std::vector<unsigned char>(64, 0xAB)), nullptr);
}

} // namespace
} // namespace torvel
