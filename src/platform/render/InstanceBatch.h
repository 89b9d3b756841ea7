#pragma once
// Meshes that one instanced call draws: the same mesh, shader and textures,
// each instance with its own placement and colour. Gathered from a pass's
// meshes in the order they first appear, so a frame's calls come out the same
// way every run. The shadow pass needs neither colour nor texture and batches
// by mesh alone. The pass chooses, for each mesh, whether it is drawn and in
// which detail. A value type; no GL.
#include "platform/render/DrawList.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace torvel {

struct InstanceData {
    Mat4 model{1.0f};
    Vec4 color{1.0f};
};

struct InstanceBatch {
    enum class Grouping { Surface, Depth };

    std::shared_ptr<const Mesh> mesh;
    ShaderKind kind = ShaderKind::Lit;
    std::string albedo;
    std::string decal;
    std::vector<InstanceData> instances;

    // The mesh a pass draws for a draw, or nothing to leave it out.
    using MeshChoice = std::function<const std::shared_ptr<const Mesh>*(const MeshDraw&)>;

    static std::vector<InstanceBatch> gather(const std::vector<MeshDraw>& draws, Grouping grouping,
                                             const MeshChoice& choose);
    // One instance, for a draw that must keep its place in a sorted pass.
    static InstanceBatch single(const MeshDraw& draw);
};

} // namespace torvel
