#pragma once
// Triangles with normals in the object's own space. Primitives (box, sphere,
// capsule, cylinder, plane) are built once and shared; baked meshes are plain
// copies that the caller owns. A mesh never changes once made, so backends
// may keep GPU copies keyed by it. Round primitives come with a coarser copy
// of themselves for things drawn small (far away, or into the shadow map).
#include "platform/core/Math.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace torvel {

struct MeshVertex {
    Vec3 position{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
};

class Mesh {
public:
    Mesh(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices,
         std::shared_ptr<const Mesh> coarser = nullptr);

    const std::vector<MeshVertex>& vertices() const { return m_vertices; }
    const std::vector<std::uint32_t>& indices() const { return m_indices; }
    Vec3 boundsMin() const { return m_min; }
    Vec3 boundsMax() const { return m_max; }
    Vec3 boundsCenter() const { return (m_min + m_max) * 0.5f; }
    Vec3 boundsSize() const { return m_max - m_min; }
    // The same shape in fewer triangles; nothing when there is none.
    const std::shared_ptr<const Mesh>& coarser() const { return m_coarser; }

    // A copy with every vertex put through the matrix (normals through its
    // inverse transpose): how a posed or scaled shape is baked into a mesh.
    std::shared_ptr<Mesh> transformed(const Mat4& matrix) const;

    // Unit primitives fill [-0.5, 0.5] on every axis (the plane lies in x-z,
    // facing +y). A capsule's caps would stretch under a non-uniform scale, so
    // it is built for its height-to-diameter ratio. Nothing for an unknown name.
    static std::shared_ptr<const Mesh> primitive(std::string_view name, float capsuleAspect = 2.0f);
    static bool isPrimitive(std::string_view name);

private:
    std::vector<MeshVertex> m_vertices;
    std::vector<std::uint32_t> m_indices;
    Vec3 m_min{0.0f};
    Vec3 m_max{0.0f};
    std::shared_ptr<const Mesh> m_coarser;
};

} // namespace torvel
