#pragma once
// The walkable world handed to the navigation mesh build: a plain triangle soup
// in world space. Boxes are added as their twelve triangles, so colliders of the
// scene and hand-made test worlds go through one path. The hash covers vertex
// and index data bit for bit; a cached mesh is reused only for equal geometry.
#include "platform/core/Math.h"

#include <cstdint>
#include <vector>

namespace torvel {

struct NavGeometry {
    std::vector<float> vertices;  // x, y, z per vertex
    // Three vertex indices per triangle, wound so that cross(b - a, c - a) points
    // out of the solid: up for a floor, which is what Recast calls walkable.
    std::vector<int> triangles;

    bool empty() const { return triangles.empty(); }
    int vertexCount() const { return static_cast<int>(vertices.size() / 3); }
    int triangleCount() const { return static_cast<int>(triangles.size() / 3); }

    int addVertex(const Vec3& p);
    void addTriangle(const Vec3& a, const Vec3& b, const Vec3& c);
    // A box of full edge lengths `size` around `center`, both in the frame that
    // `world` maps to world space (an object's localToWorld, scale included).
    void addBox(const Mat4& world, const Vec3& center, const Vec3& size);
    void addBox(const Vec3& center, const Vec3& size) { addBox(Mat4(1.0f), center, size); }
    void append(const NavGeometry& other);

    void bounds(Vec3& min, Vec3& max) const;
    std::uint64_t hash() const;
};

// 64-bit FNV-1a, continued from `seed`, for cache keys and file checks.
std::uint64_t fnv1a(const void* data, std::size_t size, std::uint64_t seed = 14695981039346656037ull);

} // namespace torvel
