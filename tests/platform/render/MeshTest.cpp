/*
 * Checks mesh geometry on the CPU, from the unit primitives to the meshes baked for renderers and
 * body segments. Primitives fit a unit box around the origin, and baking writes a size into the
 * vertices. The cases therefore compare bounds before and after, while a shared helper checks
 * indices and normals.
 */
#include "platform/render/Mesh.h"

#include "platform/anim/BodySegment.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SegmentMesh.h"
#include "platform/scene/Scene.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace torvel {
namespace {

// A failed ASSERT leaves only this helper, and the calling test carries on; the name tells which
// mesh failed.
void expectWellFormed(const Mesh& mesh, const std::string& name)
{
    ASSERT_FALSE(mesh.indices().empty()) << name;
    EXPECT_EQ(mesh.indices().size() % 3, 0u) << name;
    for (std::uint32_t i : mesh.indices())
        ASSERT_LT(i, mesh.vertices().size()) << name;
    for (const MeshVertex& v : mesh.vertices())
        ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << name;
}

TEST(MeshTest, PrimitivesFillTheUnitBox)
{
    const struct {
        const char* name;
        Vec3 size;
    } cases[] = {
        {"box", Vec3(1.0f)}, {"sphere", Vec3(1.0f)}, {"cylinder", Vec3(1.0f)},
        {"capsule", Vec3(1.0f)}, {"plane", Vec3(1.0f, 0.0f, 1.0f)},
    };
    for (const auto& c : cases) {
        auto mesh = Mesh::primitive(c.name);
        ASSERT_NE(mesh, nullptr) << c.name;
        expectWellFormed(*mesh, c.name);
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(mesh->boundsSize()[axis], c.size[axis], 1e-4f) << c.name << " axis " << axis;
        EXPECT_NEAR(glm::length(mesh->boundsCenter()), 0.0f, 1e-4f) << c.name;
    }
    EXPECT_EQ(Mesh::primitive("teapot"), nullptr);
}

TEST(MeshTest, ScaledCapsuleKeepsRoundCaps)
{
    // A capsule 0.4 wide and 2 tall: its caps must stay hemispheres of radius
    // 0.2, so the straight side reaches 0.2 below the top.
    MeshRenderer renderer;
    // The top is at y = 1, so the caps begin at 1 - 0.2 = 0.8, where the full radius of 0.2 is
    // expected. An ellipsoid of the same size would be only 0.12 wide there. With no vertices at
    // that height the result stays 0 and the test fails.
    renderer.mesh = "capsule";
    renderer.size = {0.4f, 2.0f, 0.4f};
    auto baked = renderer.bakeMesh();
    ASSERT_NE(baked, nullptr);
    EXPECT_NEAR(baked->boundsSize().y, 2.0f, 1e-4f);
    float widestNearTop = 0.0f;
    for (const MeshVertex& v : baked->vertices())
        if (std::abs(v.position.y - 0.8f) < 1e-3f)
            widestNearTop = std::max(widestNearTop, std::hypot(v.position.x, v.position.z));
    EXPECT_NEAR(widestNearTop, 0.2f, 1e-3f);
}

TEST(MeshTest, TransformedMeshMovesPointsAndTurnsNormals)
{
    auto box = Mesh::primitive("box");
    // The scale applies first, then the move. The uneven scale also tests that normals come out at
    // unit length.
    const Mat4 m = glm::translate(Mat4(1.0f), Vec3(0, 5, 0)) * glm::scale(Mat4(1.0f), Vec3(2.0f, 1.0f, 1.0f));
    auto moved = box->transformed(m);
    EXPECT_NEAR(moved->boundsCenter().y, 5.0f, 1e-5f);
    EXPECT_NEAR(moved->boundsSize().x, 2.0f, 1e-5f);
    expectWellFormed(*moved, "moved box");
    EXPECT_EQ(moved->indices(), box->indices());
}

TEST(MeshRendererTest, BakedMeshReplacesThePrimitiveAtScaleOne)
{
    MeshRenderer renderer;
    renderer.size = Vec3(3.0f);
    auto baked = renderer.bakeMesh();
    renderer.setMesh(baked);
    EXPECT_EQ(renderer.drawnMesh(), baked);
    // The size of 3 is already in the baked vertices; scaling again when drawing would make it 9.
    EXPECT_EQ(renderer.drawnScale(), Vec3(1.0f));
    EXPECT_NEAR(renderer.drawnMesh()->boundsSize().x, 3.0f, 1e-5f);
}

TEST(SegmentMeshTest, BakedSegmentHasItsSizeAndUnknownShapesBecomeBoxes)
{
    BodySegment segment;
    segment.shape = "sphere";
    segment.size = {0.3f, 0.3f, 0.3f};
    EXPECT_NEAR(bakeSegmentMesh(segment)->boundsSize().y, 0.3f, 1e-5f);
    segment.shape = "tentacle";
    // Compares identity and not shape, so primitive() must hand out the same box mesh on each
    // call.
    EXPECT_EQ(segmentUnitMesh(segment), Mesh::primitive("box"));
}

} // namespace
} // namespace torvel
