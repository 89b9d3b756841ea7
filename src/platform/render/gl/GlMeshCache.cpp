/*
 * Uploads each mesh once and then draws it by refilling a shared instance buffer and issuing one
 * instanced call. draw goes through entryFor, which uploads on a miss, while drawStream refills
 * its own vertex buffer each time. Vertex arrays remember which buffers they read, so replacing a
 * buffer's contents needs no new attribute setup. Apart from abandon, the work here, including
 * destruction, needs a current GL context.
 */
#include "platform/render/gl/GlMeshCache.h"

#include <cstddef>

namespace torvel {
namespace {

// Records the layout of V for the bound vertex array and the bound GL_ARRAY_BUFFER. withColor may
// be true only for StreamVertex: the colour offset names that type directly because this body is
// also compiled for MeshVertex.
template <class V>
void describe(bool withColor)
{
    GlApi& g = gl();
    const auto stride = static_cast<GLsizei>(sizeof(V));
    g.EnableVertexAttribArray(0);
    g.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(V, position)));
    g.EnableVertexAttribArray(1);
    g.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(V, normal)));
    if (withColor) {
        g.EnableVertexAttribArray(2);
        g.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(StreamVertex, color)));
    }
}

constexpr GLuint kInstanceModelLocation = 3;  // a mat4 takes four locations
constexpr GLuint kInstanceColorLocation = 7;

} // namespace

GlMeshCache::~GlMeshCache()
{
    for (auto& [key, entry] : m_entries)
        free(entry);
    if (m_streamVbo)
        gl().DeleteBuffers(1, &m_streamVbo);
    if (m_streamVao)
        gl().DeleteVertexArrays(1, &m_streamVao);
    if (m_instanceVbo)
        gl().DeleteBuffers(1, &m_instanceVbo);
}

// Leaves no entries and only zero names, so the destructor then makes no GL calls and the next
// draw creates everything afresh.
void GlMeshCache::abandon()
{
    m_entries.clear();
    m_streamVao = m_streamVbo = m_instanceVbo = 0;
}

// Called with the vertex array to describe bound; the array keeps the buffer.
void GlMeshCache::describeInstances()
{
    GlApi& g = gl();
    // Created once and kept, since each vertex array described here goes on referring to this
    // buffer name.
    if (!m_instanceVbo)
        g.GenBuffers(1, &m_instanceVbo);
    g.BindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
    const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
    for (GLuint column = 0; column < 4; ++column) {
        const GLuint location = kInstanceModelLocation + column;
        g.EnableVertexAttribArray(location);
        // A matrix attribute is set one column at a time: column 2 goes to location 5 and starts
        // two Vec4s into model.
        g.VertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(InstanceData, model) + column * sizeof(Vec4)));
        // A divisor of 1 advances the attribute once per instance instead of once per vertex.
        g.VertexAttribDivisor(location, 1);
    }
    g.EnableVertexAttribArray(kInstanceColorLocation);
    g.VertexAttribPointer(kInstanceColorLocation, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(InstanceData, color)));
    g.VertexAttribDivisor(kInstanceColorLocation, 1);
}

// A fresh store each call: the driver need not wait for the last call that
// read the old one.
void GlMeshCache::fillInstances(const InstanceData* instances, std::size_t count)
{
    GlApi& g = gl();
    g.BindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
    g.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(InstanceData)), instances, GL_STREAM_DRAW);
}

void GlMeshCache::free(Entry& entry)
{
    GlApi& g = gl();
    g.DeleteBuffers(1, &entry.vbo);
    g.DeleteBuffers(1, &entry.ebo);
    g.DeleteVertexArrays(1, &entry.vao);
}

GlMeshCache::Entry GlMeshCache::upload(const std::shared_ptr<const Mesh>& mesh)
{
    GlApi& g = gl();
    Entry e;
    e.mesh = mesh;
    e.count = static_cast<GLsizei>(mesh->indices().size());
    g.GenVertexArrays(1, &e.vao);
    g.BindVertexArray(e.vao);
    g.GenBuffers(1, &e.vbo);
    g.BindBuffer(GL_ARRAY_BUFFER, e.vbo);
    g.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices().size() * sizeof(MeshVertex)),
                 mesh->vertices().data(), GL_STATIC_DRAW);
    g.GenBuffers(1, &e.ebo);
    // The index buffer binding is stored in the vertex array, so this must happen while e.vao is
    // bound.
    g.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ebo);
    g.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices().size() * sizeof(std::uint32_t)),
                 mesh->indices().data(), GL_STATIC_DRAW);
    describe<MeshVertex>(false);
    describeInstances();
    // Unbound so that a later index buffer binding cannot replace the one recorded here.
    g.BindVertexArray(0);
    return e;
}

// The mesh must not be null, as upload dereferences it.
const GlMeshCache::Entry& GlMeshCache::entryFor(const std::shared_ptr<const Mesh>& mesh)
{
    auto it = m_entries.find(mesh.get());
    // An expired handle locks to null, so it differs from the live mesh at the same address and
    // the stale copy is replaced.
    if (it != m_entries.end() && it->second.mesh.lock() != mesh) {
        free(it->second);
        m_entries.erase(it);
        it = m_entries.end();
    }
    if (it == m_entries.end())
        it = m_entries.emplace(mesh.get(), upload(mesh)).first;
    return it->second;
}

void GlMeshCache::draw(const std::shared_ptr<const Mesh>& mesh, const std::vector<InstanceData>& instances)
{
    if (instances.empty())
        return;
    const Entry& entry = entryFor(mesh);
    GlApi& g = gl();
    g.BindVertexArray(entry.vao);
    fillInstances(instances.data(), instances.size());
    g.DrawElementsInstanced(GL_TRIANGLES, entry.count, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(instances.size()));
}

void GlMeshCache::drawStream(const std::vector<StreamVertex>& vertices, GLenum mode, const InstanceData& instance)
{
    if (vertices.empty())
        return;
    GlApi& g = gl();
    if (!m_streamVao) {
        g.GenVertexArrays(1, &m_streamVao);
        g.BindVertexArray(m_streamVao);
        g.GenBuffers(1, &m_streamVbo);
        g.BindBuffer(GL_ARRAY_BUFFER, m_streamVbo);
        describe<StreamVertex>(true);
        describeInstances();
    }
    g.BindVertexArray(m_streamVao);
    // Both describeInstances and fillInstances leave the instance buffer bound to this target;
    // without rebinding, the vertices would overwrite the instance data.
    g.BindBuffer(GL_ARRAY_BUFFER, m_streamVbo);
    g.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(StreamVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    // The shaders take placement and colour per instance, so even a single stream draw goes
    // through the instance buffer.
    fillInstances(&instance, 1);
    g.DrawArraysInstanced(mode, 0, static_cast<GLsizei>(vertices.size()), 1);
}

void GlMeshCache::sweep()
{
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->second.mesh.expired()) {
            free(it->second);
            // erase returns the following entry; incrementing the erased iterator would be
            // invalid.
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace torvel
