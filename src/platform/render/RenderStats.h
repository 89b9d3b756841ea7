#pragma once
// What one frame cost the GPU in calls: every camera and the shadow pass
// together. Counted by the GL backend as it draws; the benchmark reports it.
#include <cstddef>

namespace torvel {

struct RenderStats {
    std::size_t drawCalls = 0;
    std::size_t instances = 0;   // meshes drawn, however many per call
    std::size_t triangles = 0;

    void count(std::size_t instanceCount, std::size_t trianglesEach)
    {
        ++drawCalls;
        instances += instanceCount;
        triangles += instanceCount * trianglesEach;
    }
};

} // namespace torvel
