/*
 * Builds the shared primitives and bakes transformed copies. A Builder collects vertices and
 * indices and hands them to a Mesh, which then measures its bounds. Round shapes are lists of
 * rings that lathe joins into a surface; the cylinder adds a disc at each end, and the capsule
 * pulls two hemispheres apart. Triangles wind counter-clockwise seen from the side their normals
 * face, which new shapes must keep to.
 */
#include "platform/render/Mesh.h"

#include <array>
#include <cmath>
#include <map>
#include <string>

namespace torvel {
namespace {

// Segments around and rings from pole to pole of round primitives.
struct Detail {
    int segments;
    int rings;
};
// A fine sphere comes to 13 rings of 25 vertices, a coarse one to 7 rings of 11.
constexpr Detail kFine{24, 12};
constexpr Detail kCoarse{10, 6};
constexpr float kPi = 3.14159265358979f;

struct Builder {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;

    std::uint32_t vertex(const Vec3& p, const Vec3& n)
    {
        vertices.push_back({p, n});
        return static_cast<std::uint32_t>(vertices.size() - 1);
    }
    // Corners go counter-clockwise seen from the front; the quad is split along a-c.
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d)
    {
        indices.insert(indices.end(), {a, b, c, a, c, d});
    }
    // Moves the vectors out, so a builder is spent after one call.
    std::shared_ptr<const Mesh> build(std::shared_ptr<const Mesh> coarser = nullptr)
    {
        return std::make_shared<Mesh>(std::move(vertices), std::move(indices), std::move(coarser));
    }
};

std::shared_ptr<const Mesh> makeBox()
{
    Builder b;
    const std::array<Vec3, 6> normals{Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 1, 0),
                                      Vec3(0, -1, 0), Vec3(0, 0, 1),  Vec3(0, 0, -1)};
    for (const Vec3& n : normals) {
        // Two axes across the face, so that (u x v) points along n (counter-clockwise outside).
        const Vec3 u = std::abs(n.y) > 0.5f ? Vec3(n.y, 0, 0) * -1.0f : Vec3(-n.z, 0, n.x);
        // For n = (0, 1, 0), u is (-1, 0, 0) and v comes out as (0, 0, 1). Faces share no
        // vertices, so each keeps its flat normal: 24 vertices in all.
        const Vec3 v = glm::cross(n, u);
        const Vec3 c = n * 0.5f;
        const std::uint32_t i0 = b.vertex(c - u * 0.5f - v * 0.5f, n);
        const std::uint32_t i1 = b.vertex(c + u * 0.5f - v * 0.5f, n);
        const std::uint32_t i2 = b.vertex(c + u * 0.5f + v * 0.5f, n);
        const std::uint32_t i3 = b.vertex(c - u * 0.5f + v * 0.5f, n);
        b.quad(i0, i1, i2, i3);
    }
    return b.build();
}

std::shared_ptr<const Mesh> makePlane()
{
    Builder b;
    const Vec3 up(0, 1, 0);
    const std::uint32_t i0 = b.vertex({-0.5f, 0, 0.5f}, up);
    const std::uint32_t i1 = b.vertex({0.5f, 0, 0.5f}, up);
    const std::uint32_t i2 = b.vertex({0.5f, 0, -0.5f}, up);
    const std::uint32_t i3 = b.vertex({-0.5f, 0, -0.5f}, up);
    b.quad(i0, i1, i2, i3);
    return b.build();
}

// A lathe: rings from top to bottom, each a radius at a height with the
// outward normal's vertical part, joined around the y axis.
struct Ring {
    float y;
    float radius;
    float normalY;
};

void lathe(Builder& b, const std::vector<Ring>& rings, int segments)
{
    // Indices are offset by what the builder already holds, so shapes can be appended to one
    // another.
    const auto first = static_cast<std::uint32_t>(b.vertices.size());
    for (const Ring& r : rings)
        for (int s = 0; s <= segments; ++s) {
            // The last column lies on the first again, a full turn later, so each ring has
            // segments + 1 vertices and the quads need no wrap-around.
            const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const Vec3 dir(std::sin(a), 0.0f, std::cos(a));
            // The horizontal part that makes the normal unit length: a normalY of 0.6 gives 0.8.
            // The max keeps rounding from putting a negative number under the root.
            const float side = std::sqrt(std::max(0.0f, 1.0f - r.normalY * r.normalY));
            b.vertex(Vec3(dir.x * r.radius, r.y, dir.z * r.radius), glm::normalize(dir * side + Vec3(0, r.normalY, 0)));
        }
    const auto around = static_cast<std::uint32_t>(segments);
    const std::uint32_t stride = around + 1;
    // Written as r + 1 < size because size - 1 would wrap round for an empty list. At a pole,
    // where the radius is 0, one triangle of each quad has no area.
    for (std::uint32_t r = 0; r + 1 < rings.size(); ++r)
        for (std::uint32_t s = 0; s < around; ++s) {
            const std::uint32_t a = first + r * stride + s;
            const std::uint32_t c = a + stride;
            b.quad(a, c, c + 1, a + 1);
        }
}

void disc(Builder& b, float y, float normalY, int segments)
{
    // The disc has its own rim vertices, since the side's vertices at the same places carry
    // normals pointing outward.
    const std::uint32_t centre = b.vertex(Vec3(0, y, 0), Vec3(0, normalY, 0));
    const auto first = static_cast<std::uint32_t>(b.vertices.size());
    for (int s = 0; s <= segments; ++s) {
        const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
        b.vertex(Vec3(std::sin(a) * 0.5f, y, std::cos(a) * 0.5f), Vec3(0, normalY, 0));
    }
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
        // The angle runs counter-clockwise seen from above, so a disc facing down swaps the last
        // two corners.
        if (normalY > 0)
            b.indices.insert(b.indices.end(), {centre, first + s, first + s + 1});
        else
            b.indices.insert(b.indices.end(), {centre, first + s + 1, first + s});
    }
}

// A cap of a sphere of radius 0.5 whose centre sits at centreY: the rings from
// the pole (top true: y up) down to the equator.
std::vector<Ring> hemisphere(float centreY, bool top, int ringCount)
{
    std::vector<Ring> rings;
    // ringCount must be at least 2, or the division below is by zero. An odd count loses its last
    // ring.
    const int half = ringCount / 2;
    for (int i = 0; i <= half; ++i) {
        // phi is the angle from the pole. With half = 6 a step is 15 degrees, so i = 2 on top
        // gives 30 degrees: 0.433 above the centre with radius 0.25. The lower cap runs the other
        // way, from equator to pole, so that rings appended after the upper cap keep descending.
        const float phi = kPi * 0.5f * static_cast<float>(top ? i : half - i) / static_cast<float>(half);
        const float ny = std::cos(phi) * (top ? 1.0f : -1.0f);
        rings.push_back({centreY + 0.5f * ny, 0.5f * std::sin(phi), ny});
    }
    return rings;
}

std::shared_ptr<const Mesh> makeSphere(Detail detail, std::shared_ptr<const Mesh> coarser = nullptr)
{
    Builder b;
    auto rings = hemisphere(0.0f, true, detail.rings);
    auto lower = hemisphere(0.0f, false, detail.rings);
    // Both halves contain the equator at the same height, so the lower one's copy is skipped.
    rings.insert(rings.end(), lower.begin() + 1, lower.end());
    lathe(b, rings, detail.segments);
    return b.build(std::move(coarser));
}

std::shared_ptr<const Mesh> makeCylinder(Detail detail, std::shared_ptr<const Mesh> coarser = nullptr)
{
    Builder b;
    lathe(b, {{0.5f, 0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}}, detail.segments);
    disc(b, 0.5f, 1.0f, detail.segments);
    disc(b, -0.5f, -1.0f, detail.segments);
    return b.build(std::move(coarser));
}

// Diameter 1, total height `aspect` (at least 1), then squeezed to unit height
// so that scaling by the real size restores the round caps.
std::shared_ptr<const Mesh> makeCapsule(float aspect, Detail detail, std::shared_ptr<const Mesh> coarser = nullptr)
{
    Builder b;
    // Half the length of the straight part: aspect 2 gives 0.5, so the caps reach from 1 down to
    // -1 before the squeeze.
    const float half = std::max(0.0f, aspect - 1.0f) * 0.5f;
    auto rings = hemisphere(half, true, detail.rings);
    auto lower = hemisphere(-half, false, detail.rings);
    // Here both equators are kept: they lie apart, and the lathe joins them into the straight
    // side.
    rings.insert(rings.end(), lower.begin(), lower.end());
    for (Ring& r : rings)
        r.y /= aspect;
    lathe(b, rings, detail.segments);
    // Squeezing y by 1/aspect scales the normals' y by aspect. With aspect 2, a normal of 0.8
    // sideways and 0.6 up becomes 0.8 and 1.2, then about 0.55 and 0.83.
    for (MeshVertex& v : b.vertices)
        v.normal = glm::normalize(Vec3(v.normal.x, v.normal.y * aspect, v.normal.z));
    return b.build(std::move(coarser));
}

} // namespace

Mesh::Mesh(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices, std::shared_ptr<const Mesh> coarser)
    : m_vertices(std::move(vertices)), m_indices(std::move(indices)), m_coarser(std::move(coarser))
{
    // An empty mesh keeps zero bounds, as there is no first vertex to start from. Starting from a
    // real vertex keeps the origin out of the box of a mesh that lies away from it.
    if (m_vertices.empty())
        return;
    m_min = m_max = m_vertices.front().position;
    for (const MeshVertex& v : m_vertices) {
        m_min = glm::min(m_min, v.position);
        m_max = glm::max(m_max, v.position);
    }
}

std::shared_ptr<Mesh> Mesh::transformed(const Mat4& matrix) const
{
    // The matrix's upper 3x3 part must have an inverse, so no axis may be scaled to zero.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(matrix)));
    std::vector<MeshVertex> out = m_vertices;
    for (MeshVertex& v : out) {
        v.position = Vec3(matrix * Vec4(v.position, 1.0f));
        v.normal = glm::normalize(normalMatrix * v.normal);
    }
    // The copy carries no coarser version, whatever the source has.
    return std::make_shared<Mesh>(std::move(out), m_indices);
}

// Keep these names in step with primitive(), since callers use this to tell whether it will return
// a mesh.
bool Mesh::isPrimitive(std::string_view name)
{
    return name == "box" || name == "sphere" || name == "capsule" || name == "cylinder" || name == "plane";
}

std::shared_ptr<const Mesh> Mesh::primitive(std::string_view name, float capsuleAspect)
{
    static const auto box = makeBox();
    // The coarse mesh is made first and handed to the fine one, which owns it from then on.
    static const auto sphere = makeSphere(kFine, makeSphere(kCoarse));
    static const auto cylinder = makeCylinder(kFine, makeCylinder(kCoarse));
    static const auto plane = makePlane();
    static std::map<int, std::shared_ptr<const Mesh>> capsules;  // by aspect in tenths
    if (name == "box")
        return box;
    if (name == "sphere")
        return sphere;
    if (name == "cylinder")
        return cylinder;
    if (name == "plane")
        return plane;
    if (name != "capsule")
        return nullptr;
    // Rounding to tenths lets near-equal capsules share a mesh: 2.04 becomes key 20, and anything
    // below 1 becomes 10, a sphere. The mesh is built from the rounded key, so it does not depend
    // on which caller came first.
    const int key = std::max(10, static_cast<int>(std::lround(capsuleAspect * 10.0f)));
    auto& mesh = capsules[key];
    if (!mesh) {
        const float aspect = static_cast<float>(key) / 10.0f;
        mesh = makeCapsule(aspect, kFine, makeCapsule(aspect, kCoarse));
    }
    return mesh;
}

} // namespace torvel
