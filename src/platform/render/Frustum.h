#pragma once
// The volume a camera (perspective or orthographic) sees, as six inward-facing
// planes taken from its view-projection matrix, and the test that culls a
// bounding sphere against them. A value type; no GL.
#include "platform/core/Math.h"

#include <array>

namespace torvel {

struct BoundingSphere {
    Vec3 centre{0.0f};
    float radius = 0.0f;
};

class Frustum {
public:
    Frustum() = default;
    explicit Frustum(const Mat4& viewProjection);

    // True unless the sphere lies wholly outside one of the planes: a sphere
    // near a corner may pass, which only costs a draw.
    bool intersects(const BoundingSphere& sphere) const;

private:
    std::array<Vec4, 6> m_planes{};  // xyz: unit normal pointing in, w: offset
};

} // namespace torvel
