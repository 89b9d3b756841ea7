#pragma once
// The OpenGL 3.3 render service. At the render stage it gathers the frame's
// DrawList and draws it: the sun's shadow map, then for every shown camera in
// depth order the sky (or a plain clear), the opaque meshes lit by the sun
// and the ambient light, and the transparent meshes, particles and trails
// back to front, all under the scene's fog. Each pass culls meshes to its
// volume and draws those that share a mesh, shader and textures in one
// instanced call, so a crowd costs a few calls, not one per body part. Needs
// the window's GL context to be current when it is made and at every frame;
// the GUI draws after it, on the same back buffer.
#include "platform/render/DrawList.h"
#include "platform/render/InstanceBatch.h"
#include "platform/render/RenderStats.h"
#include "platform/render/gl/GlMeshCache.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GlShadowMap.h"
#include "platform/render/gl/GlTextureCache.h"
#include "platform/scene/SceneService.h"

#include <functional>
#include <memory>

namespace torvel {

class GlRenderer final : public SceneService {
public:
    ServicePlace place() const override { return ServicePlace::Render; }
    struct Target {
        std::function<glm::ivec2()> drawableSize;
        // Expires when the context is destroyed; GL objects are then left alone.
        std::weak_ptr<const void> context;
    };

    explicit GlRenderer(Target target);
    ~GlRenderer() override;

    // False when a program failed to build; the service then draws nothing.
    bool ready() const { return m_ready; }
    void render(Scene& scene) override;
    const DrawList& lastFrame() const { return m_last; }
    const RenderStats& lastStats() const { return m_stats; }

private:
    bool contextAlive() const { return !m_target.context.expired(); }
    void drawShadows(const DrawList& list);
    void drawCamera(const DrawList& list, const CameraView& camera);
    void drawSky(const DrawList& list, const CameraView& camera);
    void prepareSurface(const DrawList& list, const CameraView& camera);
    void drawBatch(const InstanceBatch& batch);
    void bindPlainTextures();
    void drawBillboards(const DrawList& list, const std::vector<TransparentDraw>& order, std::size_t& at,
                        const CameraView& camera);
    void drawTransparent(const DrawList& list, const CameraView& camera);
    void drawTrail(const TrailDraw& draw, const CameraView& camera);

    Target m_target;
    bool m_ready = false;
    GlProgram m_surface;
    GlProgram m_depth;
    GlProgram m_sky;
    GlMeshCache m_meshes;
    GlTextureCache m_textures;
    GlShadowMap m_shadowMap;
    GLuint m_emptyVao = 0;
    bool m_shadowsThisFrame = false;
    Mat4 m_lightViewProjection{1.0f};
    DrawList m_last;
    RenderStats m_stats;
};

} // namespace torvel
