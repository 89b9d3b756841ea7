// A scene's navigation settings leave a layer out of the build: a canopy on
// that layer neither becomes walkable ground on its top nor changes the floor
// under it, so the mesh is the one built without the canopy.
#include "platform/nav/NavMeshSettings.h"
#include "platform/nav/NavigationService.h"
#include "platform/physics/LayerMask.h"

#include "platform/nav/NavTestWorld.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

constexpr int kCanopyLayer = 21;
const Vec3 kCanopyTop{6.0f, 3.35f, 0.0f};
constexpr Vec3 kNavMeshSettingsProbe{0.5f, 0.3f, 0.5f};

// The walled yard, optionally with a canopy 3 m up over the floor east of the wall.
void buildCanopyYard(Scene& scene, bool withCanopy)
{
    test::buildYard(scene);
    if (withCanopy)
        test::addBox(scene, "Canopy", Vec3(6.0f, 3.2f, 0.0f), Vec3(4.0f, 0.3f, 8.0f)).setLayer(kCanopyLayer);
}

NavMesh& bakedMesh(Scene& scene)
{
    NavigationService& nav = NavigationService::of(scene);
    nav.bake();
    EXPECT_NE(nav.mesh(), nullptr);
    return *nav.mesh();
}

TEST(NavMeshSettings, AnIgnoredLayerLeavesTheMeshAsWithoutIt)
{
    Scene bare;
    buildCanopyYard(bare, false);
    Scene roofed;
    buildCanopyYard(roofed, true);
    roofed.createObject("Navigation").addComponent<NavMeshSettings>().ignoredLayers = LayerMask::bit(kCanopyLayer);

    NavMesh& withoutCanopy = bakedMesh(bare);
    NavMesh& ignoringCanopy = bakedMesh(roofed);
    EXPECT_EQ(ignoringCanopy.polygonCount(), withoutCanopy.polygonCount());
    EXPECT_TRUE(ignoringCanopy.data() == withoutCanopy.data()) << "the mesh bytes differ";
    EXPECT_FALSE(ignoringCanopy.nearestPoint(kCanopyTop, kNavMeshSettingsProbe).has_value());
}

TEST(NavMeshSettings, WithoutSettingsTheCanopyTopIsWalkable)
{
    // The fault the settings are for: every layer counts, and Recast lays
    // ground on the canopy's top.
    Scene roofed;
    buildCanopyYard(roofed, true);
    EXPECT_TRUE(bakedMesh(roofed).nearestPoint(kCanopyTop, kNavMeshSettingsProbe).has_value());
}

} // namespace
} // namespace torvel
