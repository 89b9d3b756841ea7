#include "platform/render/InstanceBatch.h"

#include <map>
#include <tuple>

namespace torvel {
namespace {

using InstanceBatchKey = std::tuple<const Mesh*, ShaderKind, std::string, std::string>;

InstanceBatchKey keyOf(const MeshDraw& draw, InstanceBatch::Grouping grouping)
{
    if (grouping == InstanceBatch::Grouping::Depth)
        return {draw.mesh.get(), ShaderKind::Lit, {}, {}};
    return {draw.mesh.get(), draw.kind, draw.albedo, draw.decal};
}

} // namespace

std::vector<InstanceBatch> InstanceBatch::gather(const std::vector<MeshDraw>& draws, Grouping grouping,
                                                 const std::function<bool(const MeshDraw&)>& keep)
{
    std::vector<InstanceBatch> batches;
    std::map<InstanceBatchKey, std::size_t> placeOf;
    for (const MeshDraw& draw : draws) {
        if (!keep(draw))
            continue;
        auto [it, added] = placeOf.try_emplace(keyOf(draw, grouping), batches.size());
        if (added) {
            InstanceBatch batch = single(draw);
            batch.instances.clear();
            batches.push_back(std::move(batch));
        }
        batches[it->second].instances.push_back({draw.model, draw.color});
    }
    return batches;
}

InstanceBatch InstanceBatch::single(const MeshDraw& draw)
{
    return {draw.mesh, draw.kind, draw.albedo, draw.decal, {{draw.model, draw.color}}};
}

} // namespace torvel
