// Culling rules without GL: spheres against a perspective and an orthographic
// volume, the shadow pass's extra rules for casters, and the detail chosen.
#include "platform/render/DrawCulling.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace torvel {
namespace {

// A camera at the origin looking down -z (glm's convention), 90° wide, 1 to 100 m.
Mat4 drawCullingTestPerspective()
{
    // With 45° to either side, the side planes lie at |x| = depth, so at z = -10 the volume spans
    // x from -10 to 10.
    return glm::perspective(glm::radians(90.0f), 1.0f, 1.0f, 100.0f) *
           glm::lookAt(Vec3(0.0f), Vec3(0, 0, -1), Vec3(0, 1, 0));
}

struct SphereCase {
    const char* what;
    BoundingSphere sphere;
    bool seen;
};

TEST(FrustumTest, KeepsSpheresThatMeetThePerspectiveVolume)
{
    const Frustum frustum(drawCullingTestPerspective());
    // The large sphere behind reaches z = 1 - 3 = -2, past the near plane at -1. The straddling
    // one has its centre 0.5 outside the edge, about 0.35 from the slanted plane, which is less
    // than its radius of 1.
    const SphereCase cases[] = {
        {"straight ahead", {{0, 0, -10}, 0.5f}, true},
        {"behind the camera", {{0, 0, 10}, 0.5f}, false},
        {"behind, but large enough to reach in", {{0, 0, 1}, 3.0f}, true},
        {"beyond the far plane", {{0, 0, -120}, 5.0f}, false},
        {"left, outside the 45° side", {{-20, 0, -10}, 1.0f}, false},
        {"left, straddling the side", {{-10.5f, 0, -10}, 1.0f}, true},
        {"above, outside", {{0, 30, -10}, 1.0f}, false},
    };
    for (const SphereCase& c : cases)
        EXPECT_EQ(frustum.intersects(c.sphere), c.seen) << c.what;
}

TEST(FrustumTest, OrthographicBoxHasFlatSides)
{
    // Seen from y = 25 with depths 0.1 to 50, the box runs from y = 24.9 down to -25. The view
    // goes straight down, so up has to be z: a y up would be parallel to the view and leave lookAt
    // without a sideways axis.
    const Frustum box(glm::ortho(-10.0f, 10.0f, -10.0f, 10.0f, 0.1f, 50.0f) *
                      glm::lookAt(Vec3(0, 25, 0), Vec3(0), Vec3(0, 0, 1)));
    EXPECT_TRUE(box.intersects({{9.5f, 0, 9.5f}, 0.1f}));
    EXPECT_FALSE(box.intersects({{11.0f, 0, 0}, 0.5f}));
    EXPECT_FALSE(box.intersects({{0, -30, 0}, 1.0f})) << "below the box's far side";
}

MeshDraw drawCullingTestDraw(Vec3 centre, float radius, bool castShadows = true)
{
    // No mesh is set, since keeps() is tested here on bounds, kind and the shadow flag alone.
    MeshDraw d;
    d.bounds = {centre, radius};
    d.castShadows = castShadows;
    return d;
}

TEST(DrawCullingTest, ShadowPassSkipsNonCastersSkyAndFarSmallThings)
{
    const Mat4 sunBox = glm::ortho(-200.0f, 200.0f, -200.0f, 200.0f, 0.1f, 400.0f) *
                        glm::lookAt(Vec3(0, 200, 0), Vec3(0), Vec3(0, 0, 1));
    const DrawCulling shadows = DrawCulling::forShadows(sunBox, Vec3(0.0f));
    // Half as far again as radius 0.2 times kShadowDetail. For radius 3 the same distance is only
    // a tenth of radius times kShadowDetail, so size alone separates the two results below.
    const float far = 0.2f * DrawCulling::kShadowDetail * 1.5f;
    EXPECT_TRUE(shadows.keeps(drawCullingTestDraw({5, 0, 0}, 0.2f)));
    EXPECT_FALSE(shadows.keeps(drawCullingTestDraw({5, 0, 0}, 0.2f, false))) << "casts no shadow";
    EXPECT_FALSE(shadows.keeps(drawCullingTestDraw({far, 0, 0}, 0.2f))) << "small and far";
    EXPECT_TRUE(shadows.keeps(drawCullingTestDraw({far, 0, 0}, 3.0f))) << "as far, but large";
    // It casts shadows and sits at the centre of the box, so its kind is the only thing left to
    // reject it.
    MeshDraw sky = drawCullingTestDraw({0, 0, 0}, 1.0f);
    sky.kind = ShaderKind::ProceduralSky;
    EXPECT_FALSE(shadows.keeps(sky));
}

TEST(DrawCullingTest, CameraPassKeepsFarSmallThingsInView)
{
    CameraView camera;
    camera.projection = glm::perspective(glm::radians(60.0f), 1.0f, 0.3f, 1000.0f);
    camera.view = glm::lookAt(Vec3(0.0f), Vec3(0, 0, -1), Vec3(0, 1, 0));
    const DrawCulling seen = DrawCulling::forCamera(camera);
    // Tiny, 500 m off and casting no shadow: the camera pass must ignore both shadow rules.
    EXPECT_TRUE(seen.keeps(drawCullingTestDraw({0, 0, -500}, 0.1f, false)));
    EXPECT_FALSE(seen.keeps(drawCullingTestDraw({0, 0, 5}, 0.5f)));
}

TEST(DrawCullingTest, RoundMeshesGoCoarseInTheShadowMapAndWhenFar)
{
    CameraView camera;
    camera.projection = glm::perspective(glm::radians(60.0f), 1.0f, 0.3f, 1000.0f);
    camera.view = glm::lookAt(Vec3(0.0f), Vec3(0, 0, -1), Vec3(0, 1, 0));
    const DrawCulling seen = DrawCulling::forCamera(camera);
    const DrawCulling shadows = DrawCulling::forShadows(camera.projection * camera.view, Vec3(0.0f));
    MeshDraw sphere = drawCullingTestDraw({0, 0, -2}, 0.2f);
    sphere.mesh = Mesh::primitive("sphere");
    ASSERT_TRUE(sphere.mesh->coarser());
    ASSERT_LT(sphere.mesh->coarser()->indices().size(), sphere.mesh->indices().size());
    // meshFor returns a pointer to the chosen shared mesh, or null when the draw is culled, so a
    // result must be known to be non-null before it is dereferenced.
    EXPECT_EQ(*seen.meshFor(sphere), sphere.mesh) << "near: fine";
    EXPECT_EQ(*shadows.meshFor(sphere), sphere.mesh->coarser());
    // The extra metre puts radius over distance just under kCoarseBelow, while the sphere stays in
    // front of the camera and well inside the far plane.
    sphere.bounds.centre.z = -0.2f / DrawCulling::kCoarseBelow - 1.0f;
    EXPECT_EQ(*seen.meshFor(sphere), sphere.mesh->coarser()) << "far: coarse";
    MeshDraw box = sphere;
    box.mesh = Mesh::primitive("box");
    EXPECT_EQ(*seen.meshFor(box), box.mesh) << "nothing coarser to draw";
    box.bounds.centre.z = 10.0f;
    EXPECT_EQ(seen.meshFor(box), nullptr) << "behind the camera";
}

} // namespace
} // namespace torvel
