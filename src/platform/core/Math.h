#pragma once
// Vector and rotation types of the whole program, on glm. Units: metres, seconds,
// radians inside the code; scene files give angles in degrees.
#include <glm/glm.hpp>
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

} // namespace torvel
