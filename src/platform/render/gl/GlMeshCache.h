#pragma once
// GPU copies of meshes (vertex array, vertex and index buffers), made on first
// draw and dropped once the mesh itself is gone. Entries are keyed by the
// mesh's address but checked against a weak handle, so a new mesh that reuses
// a freed address never draws an old copy. Every draw is instanced: one
// streaming buffer holds the placements and colours of the call's instances,
// and every vertex array reads it at locations 3 to 7. Also holds one
// streaming buffer for geometry built each frame (billboards, trails).
#include "platform/core/Math.h"
#include "platform/render/InstanceBatch.h"
#include "platform/render/Mesh.h"
#include "platform/render/gl/GlApi.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace torvel {

struct StreamVertex {
    Vec3 position{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    Vec4 color{1.0f};
};

class GlMeshCache {
public:
    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    void draw(const std::shared_ptr<const Mesh>& mesh, const std::vector<InstanceData>& instances);
    // Triangles (or a strip) from vertices built this frame, placed and
    // tinted by the one instance.
    void drawStream(const std::vector<StreamVertex>& vertices, GLenum mode, const InstanceData& instance);
    // Frees copies of meshes that no longer exist.
    void sweep();
    // Forgets every GL object without deleting it, when the context is gone.
    void abandon();

private:
    struct Entry {
        std::weak_ptr<const Mesh> mesh;
        GLuint vao = 0;
        GLuint vbo = 0;
        GLuint ebo = 0;
        GLsizei count = 0;
    };
    Entry upload(const std::shared_ptr<const Mesh>& mesh);
    const Entry& entryFor(const std::shared_ptr<const Mesh>& mesh);
    void describeInstances();
    void fillInstances(const InstanceData* instances, std::size_t count);
    static void free(Entry& entry);

    std::unordered_map<const Mesh*, Entry> m_entries;
    GLuint m_streamVao = 0;
    GLuint m_streamVbo = 0;
    GLuint m_instanceVbo = 0;
};

} // namespace torvel
