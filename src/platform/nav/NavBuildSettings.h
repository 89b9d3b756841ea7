#pragma once
// How the navigation mesh is voxelised and whom it is for. The defaults suit a
// townsperson: 0.3 m radius, 1.8 m tall, steps up to 0.4 m, slopes up to 45
// degrees. Every field enters the cache key, so a change rebuilds the mesh.
#include <cstdint>

namespace torvel {

struct NavBuildSettings {
    float agentRadius = 0.3f;
    float agentHeight = 1.8f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;  // degrees
    // Voxel size on the ground and in height. One radius on the ground makes
    // the erosion exact and builds a 300 m town in well under a second; finer
    // cells cost with the square (0.15 m takes about five times as long) for
    // edges that a walking person does not notice.
    float cellSize = 0.3f;
    float cellHeight = 0.1f;
    float maxEdgeLength = 12.0f;          // metres
    float maxSimplificationError = 1.3f;  // voxels
    int minRegionCells = 8 * 8;           // smaller islands are dropped
    int mergeRegionCells = 20 * 20;
    float detailSampleDistance = 6.0f;  // in cells
    float detailSampleMaxError = 1.0f;  // in cell heights
    std::uint32_t layerMask = 0xffffffffu;  // layers whose static colliders count

    std::uint64_t hash() const;
};

} // namespace torvel
