#include "platform/render/DrawCulling.h"

namespace torvel {

DrawCulling DrawCulling::forCamera(const CameraView& camera)
{
    return DrawCulling(Frustum(camera.projection * camera.view), false, camera.position);
}

DrawCulling DrawCulling::forShadows(const Mat4& lightViewProjection, const Vec3& viewer)
{
    return DrawCulling(Frustum(lightViewProjection), true, viewer);
}

bool DrawCulling::keeps(const MeshDraw& draw) const
{
    if (m_shadows) {
        if (!draw.castShadows || draw.kind == ShaderKind::ProceduralSky)
            return false;
        if (draw.bounds.radius * kShadowDetail < glm::length(draw.bounds.centre - m_viewer))
            return false;
    }
    return m_volume.intersects(draw.bounds);
}

} // namespace torvel
