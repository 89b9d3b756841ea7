/*
 * Decides for one pass which meshes it draws and which of their two detail levels it uses, by
 * testing each mesh's world bounds against the pass's volume and its distance from the viewer.
 */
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

const std::shared_ptr<const Mesh>* DrawCulling::meshFor(const MeshDraw& draw) const
{
    if (!keeps(draw))
        return nullptr;
    const std::shared_ptr<const Mesh>& coarse = draw.mesh->coarser();
    if (!coarse)
        return &draw.mesh;
    // For a camera, a 0.5 m radius at 30 m is below 0.75 and goes coarse; at 10 m the limit is
    // 0.25, so it stays full.
    const bool small = m_shadows || draw.bounds.radius < glm::length(draw.bounds.centre - m_viewer) * kCoarseBelow;
    return small ? &coarse : &draw.mesh;
}

} // namespace torvel
