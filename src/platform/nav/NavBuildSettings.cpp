#include "platform/nav/NavBuildSettings.h"

#include "platform/nav/NavGeometry.h"

namespace torvel {
namespace {

template <class T>
std::uint64_t mix(std::uint64_t h, T value)
{
    return fnv1a(&value, sizeof value, h);
}

} // namespace

std::uint64_t NavBuildSettings::hash() const
{
    // Field by field: the struct's padding bytes are not ours to hash.
    std::uint64_t h = fnv1a(nullptr, 0);
    for (float f : {agentRadius, agentHeight, agentMaxClimb, agentMaxSlope, cellSize, cellHeight, maxEdgeLength,
                    maxSimplificationError, detailSampleDistance, detailSampleMaxError})
        h = mix(h, f);
    h = mix(h, minRegionCells);
    h = mix(h, mergeRegionCells);
    return mix(h, layerMask);
}

} // namespace torvel
