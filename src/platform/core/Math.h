#pragma once
// Vector and rotation types of the whole program, on glm. Units: metres, seconds,
// radians inside the code; scene files give angles in degrees.
#include <glm/glm.hpp>
#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace torvel {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline const Quat kIdentityRotation{1.0f, 0.0f, 0.0f, 0.0f};

inline Quat quatFromEulerDegrees(const Vec3& degrees) { return Quat(glm::radians(degrees)); }
inline Vec3 eulerDegrees(const Quat& q) { return glm::degrees(glm::eulerAngles(q)); }

// Angle between two rotations, the shorter way round (q and -q are the same rotation).
inline float angleBetween(const Quat& a, const Quat& b)
{
    return 2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b))));
}

// `from` turned toward `to` by at most `maxRadians`.
inline Quat rotateTowards(const Quat& from, const Quat& to, float maxRadians)
{
    const float angle = angleBetween(from, to);
    const float t = angle <= maxRadians || angle <= 1e-5f ? 1.0f : maxRadians / angle;
    return glm::slerp(from, to, t);
}

} // namespace torvel
