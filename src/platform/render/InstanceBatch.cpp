/*
 * Sorts a pass's mesh draws into batches through a map from key to batch position, each draw
 * adding just its matrix and colour.
 */
#include "platform/render/InstanceBatch.h"

#include <map>
#include <tuple>

namespace torvel {
namespace {

using InstanceBatchKey = std::tuple<const Mesh*, ShaderKind, std::string, std::string>;

InstanceBatchKey instanceBatchKeyOf(const Mesh* mesh, const MeshDraw& draw, InstanceBatch::Grouping grouping)
{
    // A Depth batch mixes shaders and textures, so the kind and texture names it carries are
    // simply those of its first draw.
    if (grouping == InstanceBatch::Grouping::Depth)
        return {mesh, ShaderKind::Lit, {}, {}};
    return {mesh, draw.kind, draw.albedo, draw.decal};
}

} // namespace

std::vector<InstanceBatch> InstanceBatch::gather(const std::vector<MeshDraw>& draws, Grouping grouping,
                                                 const MeshChoice& choose)
{
    std::vector<InstanceBatch> batches;
    std::map<InstanceBatchKey, std::size_t> placeOf;
    for (const MeshDraw& draw : draws) {
        const std::shared_ptr<const Mesh>* mesh = choose(draw);
        if (!mesh)
            continue;
        // The key holds the chosen mesh, so two detail levels of one shape get separate batches. A
        // new key records the size before the push: the third one gets index 2.
        auto [it, added] = placeOf.try_emplace(instanceBatchKeyOf(mesh->get(), draw, grouping), batches.size());
        if (added)
            batches.push_back({*mesh, draw.kind, draw.albedo, draw.decal, {}});
        batches[it->second].instances.push_back({draw.model, draw.color});
    }
    return batches;
}

InstanceBatch InstanceBatch::single(const MeshDraw& draw)
{
    return {draw.mesh, draw.kind, draw.albedo, draw.decal, {{draw.model, draw.color}}};
}

} // namespace torvel
