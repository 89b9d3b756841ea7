#pragma once
// GPU copies of meshes (vertex array, vertex and index buffers), made on first
// draw and dropped once the mesh itself is gone. Entries are keyed by the
// mesh's address but checked against a weak handle, so a new mesh that reuses
// a freed address never draws an old copy. Also holds one streaming buffer for
// geometry built each frame (billboards, trails).
#include "platform/core/Math.h"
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

    void draw(const std::shared_ptr<const Mesh>& mesh);
    // Triangles (or a strip) from vertices built this frame.
    void drawStream(const std::vector<StreamVertex>& vertices, GLenum mode);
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
    static void free(Entry& entry);

    std::unordered_map<const Mesh*, Entry> m_entries;
    GLuint m_streamVao = 0;
    GLuint m_streamVbo = 0;
};

} // namespace torvel
