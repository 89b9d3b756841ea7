#pragma once
// A small walled yard for navigation tests: a 20 m square floor (top at y 0)
// and a wall across the middle, 1 m thick, from z -6 to z 6, so that a walk
// from x -5 to x 5 along z 0 has to go round one end of it.
#include "platform/nav/NavGeometry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Scene.h"

namespace torvel::test {

inline const Vec3 kWallCenter{0.0f, 1.0f, 0.0f};
inline const Vec3 kWallSize{1.0f, 2.0f, 12.0f};

inline bool insideWall(const Vec3& p, float margin = 0.0f)
{
    const Vec3 h = kWallSize * 0.5f + Vec3(margin);
    return std::abs(p.x - kWallCenter.x) < h.x && std::abs(p.z - kWallCenter.z) < h.z;
}

inline NavGeometry yardGeometry()
{
    NavGeometry g;
    g.addBox(Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    g.addBox(kWallCenter, kWallSize);
    return g;
}

inline SceneObject& addBox(Scene& scene, const std::string& name, const Vec3& position, const Vec3& size)
{
    SceneObject& o = scene.createObject(name);
    o.transform().setPosition(position);
    o.addComponent<BoxCollider>().size = size;
    return o;
}

// The yard, or a copy of it moved by `at`.
inline void buildYard(Scene& scene, const Vec3& at = Vec3(0.0f))
{
    addBox(scene, "Floor", at + Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    addBox(scene, "Wall", at + kWallCenter, kWallSize);
}

} // namespace torvel::test
