#pragma once
// Conversions between our glm types and Bullet's, and the world placement of a
// scene object computed in one walk up its parent chain (Transform::position
// re-walks the chain for every level, which the physics sync cannot afford).
#include "platform/core/Math.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include <cstdint>

namespace torvel {

inline btVector3 toBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion toBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline btTransform toBt(const Vec3& p, const Quat& q) { return btTransform(toBt(q), toBt(p)); }
inline Vec3 toVec3(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline Quat toQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

struct WorldPose {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};

    btTransform bt() const { return toBt(position, rotation); }
};

namespace detail {

[[gnu::always_inline]] inline WorldPose placedUnder(const WorldPose& p, const Transform& t)
{
    return {p.position + p.rotation * (p.scale * t.localPosition()), p.rotation * t.localRotation(),
            p.scale * t.localScale()};
}

inline WorldPose worldPoseByRecursion(const Transform& t)
{
    const Transform* parent = t.parent();
    if (!parent)
        return {t.localPosition(), t.localRotation(), t.localScale()};
    return placedUnder(worldPoseByRecursion(*parent), t);
}

} // namespace detail

// Composed from the root down, in the order a recursion up the chain would
// compose it, so the result is the same to the bit. A loop, because the
// compiler inlined the recursion to a depth that changed with whatever else
// shared its unit, and the mirror calls this for every moved object.
inline WorldPose worldPose(const Transform& t)
{
    constexpr int kDeepest = 16;
    const Transform* chain[kDeepest];
    int count = 0;
    for (const Transform* at = &t; at; at = at->parent()) {
        if (count == kDeepest)
            return detail::worldPoseByRecursion(t);
        chain[count++] = at;
    }
    const Transform& root = *chain[count - 1];
    WorldPose p{root.localPosition(), root.localRotation(), root.localScale()};
    for (int i = count - 2; i >= 0; --i)
        p = detail::placedUnder(p, *chain[i]);
    return p;
}

// Changes whenever this placement or any placement above it changes, so a
// mirror can tell that game code moved an object without computing its pose.
inline std::uint64_t placementStamp(const Transform& t)
{
    std::uint64_t h = 1469598103934665603ull;
    for (const Transform* at = &t; at; at = at->parent()) {
        h = (h ^ at->version()) * 1099511628211ull;
        h = (h ^ reinterpret_cast<std::uintptr_t>(at)) * 1099511628211ull;
    }
    return h;
}

inline int hierarchyDepth(const Transform& t)
{
    int depth = 0;
    for (const Transform* at = t.parent(); at; at = at->parent())
        ++depth;
    return depth;
}

} // namespace torvel
