#pragma once
// Which meshes of a DrawList a pass draws, and in what detail: those whose
// bounds meet the pass's volume (a camera's frustum, or the sun's shadow box).
// The shadow pass also skips meshes that cast no shadow, and small ones far
// from the viewer, whose shadow would cover a few texels at most. Round
// primitives go out coarse where they look small: always in the shadow map
// (its texels are coarser than the screen's), and in a camera's view once
// far enough away. A value type; no GL.
#include "platform/render/DrawList.h"
#include "platform/render/Frustum.h"

namespace torvel {

class DrawCulling {
public:
    // A caster whose radius is below its distance from the viewer divided by
    // this throws no shadow: a 0.2 m forearm keeps its shadow up to 30 m.
    static constexpr float kShadowDetail = 150.0f;
    // A mesh whose radius is below this part of its distance from the camera
    // is drawn coarse: a 0.2 m forearm beyond 8 m, some 15 pixels across.
    static constexpr float kCoarseBelow = 0.025f;

    static DrawCulling forCamera(const CameraView& camera);
    static DrawCulling forShadows(const Mat4& lightViewProjection, const Vec3& viewer);

    bool keeps(const MeshDraw& draw) const;
    // The mesh to draw, or nothing when the pass does not draw this one.
    const std::shared_ptr<const Mesh>* meshFor(const MeshDraw& draw) const;

private:
    DrawCulling(const Frustum& volume, bool shadows, const Vec3& viewer)
        : m_volume(volume), m_shadows(shadows), m_viewer(viewer)
    {
    }

    Frustum m_volume;
    bool m_shadows = false;
    Vec3 m_viewer{0.0f};
};

} // namespace torvel
