#pragma once
// Meshes that one instanced call draws: the same mesh, shader and textures,
// each instance with its own placement and colour. Gathered from a pass's
// meshes in the order they first appear, so a frame's calls come out the same
// way every run. The shadow pass needs neither colour nor texture and batches
// by mesh alone. A value type; no GL.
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

    static std::vector<InstanceBatch> gather(const std::vector<MeshDraw>& draws, Grouping grouping,
                                             const std::function<bool(const MeshDraw&)>& keep);
    // One instance, for a draw that must keep its place in a sorted pass.
    static InstanceBatch single(const MeshDraw& draw);
};

} // namespace torvel
