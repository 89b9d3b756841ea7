/*
 * Checks how a list of draws is folded into instanced batches, with no GL involved. Each draw is
 * tagged by a number that is both its x position and its red value, so it can be recognised inside
 * a batch. A callback chooses the mesh for each draw or drops it by returning null.
 */
#include "platform/render/InstanceBatch.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

MeshDraw instanceBatchTestDraw(const std::shared_ptr<const Mesh>& mesh, float x, std::string albedo = "")
{
    MeshDraw d;
    d.mesh = mesh;
    d.model[3] = Vec4(x, 0, 0, 1);
    d.color = Vec4(x, 1, 1, 1);
    d.albedo = std::move(albedo);
    return d;
}

// Returns the address of the draw's own mesh pointer, so the draw must outlive the use of the
// result.
const std::shared_ptr<const Mesh>* instanceBatchTestKeepAll(const MeshDraw& d) { return &d.mesh; }

TEST(InstanceBatchTest, GroupsByMeshShaderAndTexturesInOrderOfFirstUse)
{
    const auto box = Mesh::primitive("box");
    const auto sphere = Mesh::primitive("sphere");
    std::vector<MeshDraw> draws{instanceBatchTestDraw(sphere, 1), instanceBatchTestDraw(box, 2),
                                instanceBatchTestDraw(sphere, 3), instanceBatchTestDraw(box, 4, "bricks"),
                                instanceBatchTestDraw(box, 5)};
    draws.push_back(instanceBatchTestDraw(box, 6));
    draws.back().kind = ShaderKind::Unlit;

    // By tag the batches are spheres 1 and 3, plain boxes 2 and 5, bricks 4, unlit 6.
    const auto batches = InstanceBatch::gather(draws, InstanceBatch::Grouping::Surface, instanceBatchTestKeepAll);
    ASSERT_EQ(batches.size(), 4u);
    EXPECT_EQ(batches[0].mesh, sphere);
    ASSERT_EQ(batches[0].instances.size(), 2u);
    EXPECT_EQ(batches[0].instances[1].model[3].x, 3.0f) << "instances keep their own placement";
    EXPECT_EQ(batches[0].instances[1].color.r, 3.0f) << "and their own colour";
    EXPECT_EQ(batches[1].instances.size(), 2u) << "plain boxes 2 and 5";
    EXPECT_EQ(batches[2].albedo, "bricks");
    EXPECT_EQ(batches[3].kind, ShaderKind::Unlit);
}

TEST(InstanceBatchTest, DepthGroupingIgnoresTexturesAndShaderAndDropsWhatIsNotKept)
{
    const auto box = Mesh::primitive("box");
    std::vector<MeshDraw> draws{instanceBatchTestDraw(box, 1), instanceBatchTestDraw(box, 2, "bricks"),
                                instanceBatchTestDraw(box, 3)};
    draws[2].kind = ShaderKind::Unlit;
    // Tags 1 and 2 pass the filter and share a batch despite the bricks texture; tag 3 gets null.
    const auto batches = InstanceBatch::gather(draws, InstanceBatch::Grouping::Depth,
                                               [](const MeshDraw& d) { return d.model[3].x < 2.5f ? &d.mesh : nullptr; });
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].instances.size(), 2u);
}

} // namespace
} // namespace torvel
