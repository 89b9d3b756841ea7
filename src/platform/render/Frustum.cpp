#include "platform/render/Frustum.h"

namespace torvel {

// Gribb and Hartmann: each plane is the fourth row of the matrix plus or
// minus one of the others (OpenGL's clip volume, -w..w on every axis).
Frustum::Frustum(const Mat4& viewProjection)
{
    const Mat4 m = glm::transpose(viewProjection);
    for (int axis = 0; axis < 3; ++axis) {
        m_planes[static_cast<std::size_t>(axis * 2)] = m[3] + m[axis];
        m_planes[static_cast<std::size_t>(axis * 2 + 1)] = m[3] - m[axis];
    }
    for (Vec4& plane : m_planes) {
        const float length = glm::length(Vec3(plane));
        if (length > 0.0f)
            plane /= length;
    }
}

bool Frustum::intersects(const BoundingSphere& sphere) const
{
    for (const Vec4& plane : m_planes)
        if (glm::dot(Vec3(plane), sphere.centre) + plane.w < -sphere.radius)
            return false;
    return true;
}

} // namespace torvel
