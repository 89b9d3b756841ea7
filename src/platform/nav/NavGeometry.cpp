/*
 * Gathers triangles, boxes and whole soups into two flat arrays, then measures and hashes them.
 * New vertices go on the end and their indices count from the vertices already held, so triangles
 * added earlier stay valid.
 */
#include "platform/nav/NavGeometry.h"

#include <algorithm>
#include <array>
#include <limits>

namespace torvel {

// Passing one call's result as the next call's seed hashes the blocks as if they lay end to end.
// Zero bytes give back the seed, and data may then be null.
std::uint64_t fnv1a(const void* data, std::size_t size, std::uint64_t seed)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::uint64_t h = seed;
    for (std::size_t i = 0; i < size; ++i) {
        h ^= bytes[i];
        h *= 1099511628211ull;
    }
    return h;
}

int NavGeometry::addVertex(const Vec3& p)
{
    vertices.insert(vertices.end(), {p.x, p.y, p.z});
    return vertexCount() - 1;
}

void NavGeometry::addTriangle(const Vec3& a, const Vec3& b, const Vec3& c)
{
    const int ia = addVertex(a);
    const int ib = addVertex(b);
    const int ic = addVertex(c);
    triangles.insert(triangles.end(), {ia, ib, ic});
}

void NavGeometry::addBox(const Mat4& world, const Vec3& center, const Vec3& size)
{
    const Vec3 h = size * 0.5f;
    const int first = vertexCount();
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the signs: i = 5 is 1 + 4, which gives +x, -y, +z.
        const Vec3 corner(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
        addVertex(Vec3(world * Vec4(center + corner, 1.0f)));
    }
    // Corner index bits: 1 = +x, 2 = +y, 4 = +z. Faces wind outward so that
    // Recast sees the top face as walkable (its normal points up).
    static constexpr std::array<int, 36> kFaces = {
        2, 6, 7, 2, 7, 3,  // +y
        0, 1, 5, 0, 5, 4,  // -y
        1, 3, 7, 1, 7, 5,  // +x
        0, 4, 6, 0, 6, 2,  // -x
        4, 5, 7, 4, 7, 6,  // +z
        0, 2, 3, 0, 3, 1,  // -z
    };
    // A mirroring scale turns every face inside out; wind them back.
    const bool mirrored = glm::determinant(glm::mat3(world)) < 0.0f;
    for (std::size_t i = 0; i < kFaces.size(); i += 3) {
        triangles.push_back(first + kFaces[i]);
        // For a mirrored box the last two corners change places, so 2, 6, 7 becomes 2, 7, 6.
        triangles.push_back(first + kFaces[mirrored ? i + 2 : i + 1]);
        triangles.push_back(first + kFaces[mirrored ? i + 1 : i + 2]);
    }
}

void NavGeometry::append(const NavGeometry& other)
{
    // Must be read before the insert: with 8 vertices here, the other soup's index 3 becomes 11.
    const int offset = vertexCount();
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    for (int index : other.triangles)
        triangles.push_back(offset + index);
}

// Without vertices min stays above max, so a caller has to rule out empty geometry first.
void NavGeometry::bounds(Vec3& min, Vec3& max) const
{
    min = Vec3(std::numeric_limits<float>::max());
    max = Vec3(std::numeric_limits<float>::lowest());
    for (std::size_t i = 0; i + 2 < vertices.size(); i += 3) {
        const Vec3 p(vertices[i], vertices[i + 1], vertices[i + 2]);
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
}

std::uint64_t NavGeometry::hash() const
{
    std::uint64_t h = fnv1a(vertices.data(), vertices.size() * sizeof(float));
    return fnv1a(triangles.data(), triangles.size() * sizeof(int), h);
}

} // namespace torvel
