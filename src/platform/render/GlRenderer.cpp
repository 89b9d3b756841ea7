/*
 * Draws a scene into the window with OpenGL, once per call to render. Each frame is first
 * collected into a DrawList, then the sun's shadow map is filled once, then each camera draws over
 * the result of the one before. A camera draws its opaque batches, the procedural sky if it has
 * one, and last the transparent things from far to near. The passes share GL state: drawShadows
 * leaves the shadow flag and light matrix for prepareSurface, and the drawing helpers expect the
 * surface program to be in use.
 */
#include "platform/render/GlRenderer.h"

#include "platform/render/DrawCulling.h"
#include "platform/render/gl/DriverHeap.h"
#include "platform/render/gl/GlShaderSources.h"

#include <glm/gtc/matrix_transform.hpp>

namespace torvel {
namespace {

// These units must match the sampler numbers 0, 1 and 2 that prepareSurface sets.
constexpr GLenum kShadowUnit = GL_TEXTURE0;
constexpr GLenum kAlbedoUnit = GL_TEXTURE1;
constexpr GLenum kDecalUnit = GL_TEXTURE2;

Vec3 rgb(const Vec4& c) { return Vec3(c); }

} // namespace

GlRenderer::GlRenderer(Target target) : m_target(std::move(target))
{
    // The chain stops at the first failure, and render then does nothing for as long as this
    // object lives.
    m_ready = gl().loaded() && m_surface.build("surface", glsl::kSurfaceVertex, glsl::kSurfaceFragment) &&
              m_depth.build("shadow depth", glsl::kDepthVertex, glsl::kDepthFragment) &&
              m_sky.build("procedural sky", glsl::kSkyVertex, glsl::kSkyFragment);
    if (!m_ready)
        return;
    keepHeapForDriver();
    // A core profile refuses to draw without a bound vertex array, even for the sky, which reads
    // no vertex buffer.
    gl().GenVertexArrays(1, &m_emptyVao);
    m_shadowMap.create();
}

GlRenderer::~GlRenderer()
{
    // GL names may be deleted only while their context exists. In that case the members clean up
    // in their own destructors after this returns.
    if (contextAlive()) {
        if (m_emptyVao)
            gl().DeleteVertexArrays(1, &m_emptyVao);
        return;
    }
    // The context went first: its objects went with it.
    m_meshes.abandon();
    m_textures.abandon();
    m_shadowMap.abandon();
    m_surface.abandon();
    m_depth.abandon();
    m_sky.abandon();
}

void GlRenderer::render(Scene& scene)
{
    if (!m_ready || !contextAlive())
        return;
    const glm::ivec2 size = m_target.drawableSize();
    // A window with no area has nothing to show, and a zero height would divide by zero in the
    // aspect.
    if (size.x <= 0 || size.y <= 0)
        return;
    const float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
    m_last = DrawList::collect(scene, aspect);
    m_stats = {};
    // Comes before the cameras because they sample the map, and before the bind below because it
    // ends up drawing to another framebuffer.
    drawShadows(m_last);
    GlApi& g = gl();
    g.BindFramebuffer(GL_FRAMEBUFFER, 0);
    g.Viewport(0, 0, size.x, size.y);
    // Clearing is otherwise left to the cameras, so without one the last picture would stay.
    if (m_last.cameras.empty()) {
        g.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        g.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (const CameraView& camera : m_last.cameras)
        drawCamera(m_last, camera);
    g.BindVertexArray(0);
    g.UseProgram(0);
    m_meshes.sweep();
}

void GlRenderer::drawShadows(const DrawList& list)
{
    m_shadowsThisFrame = m_shadowMap.valid() && list.sun.present && list.sun.shadows &&
                         list.sun.shadowStrength > 0.0f && !list.cameras.empty();
    if (!m_shadowsThisFrame)
        return;
    // All cameras share one shadow map, and it is fitted to the last one drawn, which lies on top.
    const CameraView& viewer = list.cameras.back();
    // The focus lies ahead of the viewer by half the map's radius, so more of the map falls on
    // what is in view.
    const Vec3 focus = viewer.position + viewer.forward * (GlShadowMap::kRadius * 0.5f);
    m_lightViewProjection = GlShadowMap::lightViewProjection(list.sun.direction, focus);
    GlApi& g = gl();
    m_shadowMap.bindForWriting();
    g.Enable(GL_DEPTH_TEST);
    g.DepthMask(GL_TRUE);
    g.Disable(GL_BLEND);
    // Pushes the stored depths slightly away from the light; otherwise rounding would make lit
    // surfaces shadow themselves in stripes.
    g.Enable(GL_POLYGON_OFFSET_FILL);
    g.PolygonOffset(1.5f, 4.0f);
    m_depth.use();
    m_depth.set("uLightViewProjection", m_lightViewProjection);
    const DrawCulling casters = DrawCulling::forShadows(m_lightViewProjection, viewer.position);
    // Only the opaque list is gathered, so a transparent mesh throws no shadow even if its
    // castShadows is set.
    const auto batches = InstanceBatch::gather(list.opaque, InstanceBatch::Grouping::Depth,
                                               [&](const MeshDraw& d) { return casters.meshFor(d); });
    for (const InstanceBatch& batch : batches) {
        m_meshes.draw(batch.mesh, batch.instances);
        m_stats.count(batch.instances.size(), batch.mesh->indices().size() / 3);
    }
    g.Disable(GL_POLYGON_OFFSET_FILL);
    g.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::drawCamera(const DrawList& list, const CameraView& camera)
{
    GlApi& g = gl();
    // glClear obeys the depth mask, so writing must be on before the clears below.
    g.DepthMask(GL_TRUE);
    if (camera.clear == CameraClear::SolidColor) {
        g.ClearColor(camera.background.r, camera.background.g, camera.background.b, 1.0f);
        g.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        // The colours of earlier cameras stay, which is what lets a DepthOnly camera draw over
        // them. A sky covers them further on.
        g.Clear(GL_DEPTH_BUFFER_BIT);
    }
    const bool sky = camera.clear == CameraClear::Skybox;
    const bool proceduralSky = sky && list.atmosphere.sky.kind() == ShaderKind::ProceduralSky;
    // A sky material of another kind is not drawn as a sky; its main colour fills the background.
    if (sky && !proceduralSky) {
        const Vec4 c = list.atmosphere.sky.mainColor();
        g.ClearColor(c.r, c.g, c.b, 1.0f);
        g.Clear(GL_COLOR_BUFFER_BIT);
    }
    g.Enable(GL_DEPTH_TEST);
    g.DepthFunc(GL_LESS);
    g.Disable(GL_BLEND);
    // Has to precede the batches, which set only what differs between them.
    prepareSurface(list, camera);
    const DrawCulling seen = DrawCulling::forCamera(camera);
    for (const InstanceBatch& batch : InstanceBatch::gather(list.opaque, InstanceBatch::Grouping::Surface,
                                                            [&](const MeshDraw& d) { return seen.meshFor(d); }))
        drawBatch(batch);
    // After the opaque scene, on the far plane: pixels that something covers
    // never run the sky's shader.
    if (proceduralSky)
        drawSky(list, camera);
    // Transparent things test depth against the opaque scene but do not write
    // it, so the nearer of two overlapping ones still blends over the farther.
    g.Enable(GL_BLEND);
    g.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    g.DepthMask(GL_FALSE);
    drawTransparent(list, camera);
    g.DepthMask(GL_TRUE);
    g.Disable(GL_BLEND);
}

// Each mesh keeps its place in the order; billboards that follow one another
// in it go out as one call.
void GlRenderer::drawTransparent(const DrawList& list, const CameraView& camera)
{
    const DrawCulling seen = DrawCulling::forCamera(camera);
    const std::vector<TransparentDraw> order = list.backToFront(camera);
    // The loop has no step of its own because drawBillboards moves `at` past its whole run. With
    // mesh, billboard, billboard, trail, one call takes it from 1 to 3.
    for (std::size_t at = 0; at < order.size();) {
        const TransparentDraw& t = order[at];
        switch (t.kind) {
        case TransparentDraw::Kind::Mesh:
            if (seen.keeps(list.transparentMeshes[t.index]))
                drawBatch(InstanceBatch::single(list.transparentMeshes[t.index]));
            ++at;
            break;
        case TransparentDraw::Kind::Billboard:
            drawBillboards(list, order, at, camera);
            break;
        case TransparentDraw::Kind::Trail:
            drawTrail(list.trails[t.index], camera);
            ++at;
            break;
        }
    }
}

void GlRenderer::drawSky(const DrawList& list, const CameraView& camera)
{
    using namespace MaterialProperty;
    const Material& sky = list.atmosphere.sky;
    GlApi& g = gl();
    // The cleared depth is 1, the same as the far plane, so GL_LESS would reject the sky
    // everywhere.
    g.DepthFunc(GL_LEQUAL);
    g.DepthMask(GL_FALSE);
    m_sky.use();
    m_sky.set("uInverseViewProjection", glm::inverse(camera.projection * camera.view));
    m_sky.set("uCameraPosition", camera.position);
    m_sky.set("uSun", list.sun.present ? 1 : 0);
    m_sky.set("uSunDirection", list.sun.direction);
    m_sky.set("uSunLight", list.sun.light);
    m_sky.set("uSunSize", sky.floatValue(kSunSize, 0.04f));
    m_sky.set("uAtmosphere", sky.floatValue(kAtmosphereThickness, 1.0f));
    m_sky.set("uExposure", sky.floatValue(kExposure, 1.3f));
    m_sky.set("uSkyTint", rgb(sky.color(kSkyTint, Vec4(0.5f))));
    m_sky.set("uGroundColor", rgb(sky.color(kGroundColor, Vec4(0.37f, 0.35f, 0.34f, 1.0f))));
    g.BindVertexArray(m_emptyVao);
    g.DrawArrays(GL_TRIANGLES, 0, 3);
    m_stats.count(1, 1);
    g.DepthMask(GL_TRUE);
    g.DepthFunc(GL_LESS);
    // The transparent pass sets uniforms without choosing a program, so the surface one must be
    // current again.
    m_surface.use();
}

void GlRenderer::prepareSurface(const DrawList& list, const CameraView& camera)
{
    const Atmosphere& a = list.atmosphere;
    m_surface.use();
    m_surface.set("uViewProjection", camera.projection * camera.view);
    m_surface.set("uCameraPosition", camera.position);
    m_surface.set("uAmbient", rgb(a.ambient));
    m_surface.set("uSunDirection", list.sun.present ? list.sun.direction : Vec3(0, -1, 0));
    m_surface.set("uSunLight", list.sun.present ? list.sun.light : Vec3(0.0f));
    m_surface.set("uShadows", m_shadowsThisFrame ? 1 : 0);
    m_surface.set("uShadowStrength", list.sun.shadowStrength);
    // Without shadows this frame the matrix may be left from an earlier one; uShadows at 0 goes
    // with it.
    m_surface.set("uLightViewProjection", m_lightViewProjection);
    m_surface.set("uShadowMap", 0);
    m_surface.set("uAlbedo", 1);
    m_surface.set("uDecal", 2);
    m_surface.set("uFog", a.fog ? 1 : 0);
    m_surface.set("uFogDensity", a.fogDensity);
    m_surface.set("uFogColor", rgb(a.fogColor));
    m_surface.set("uVertexColor", 0);
    if (m_shadowsThisFrame)
        m_shadowMap.bindForReading(kShadowUnit);
}

void GlRenderer::drawBatch(const InstanceBatch& batch)
{
    m_surface.set("uLit", batch.kind == ShaderKind::Lit ? 1 : 0);
    // Set again for each batch, since a billboard or trail drawn just before leaves it at 1.
    m_surface.set("uVertexColor", 0);
    m_surface.set("uAlbedoTile", m_textures.bind(batch.albedo, kAlbedoUnit));
    m_textures.bind(batch.decal, kDecalUnit);
    m_meshes.draw(batch.mesh, batch.instances);
    m_stats.count(batch.instances.size(), batch.mesh->indices().size() / 3);
}

// Replaces what the last batch left on both units, which billboards and trails would otherwise
// sample.
void GlRenderer::bindPlainTextures()
{
    m_textures.bind("", kAlbedoUnit);
    m_textures.bind("", kDecalUnit);
}

// Expects `at` to stand on a billboard and leaves it on the first entry that is not one, or at the
// end.
void GlRenderer::drawBillboards(const DrawList& list, const std::vector<TransparentDraw>& order, std::size_t& at,
                                const CameraView& camera)
{
    std::vector<StreamVertex> quads;
    const Vec3 n = -camera.forward;
    for (; at < order.size() && order[at].kind == TransparentDraw::Kind::Billboard; ++at) {
        const BillboardDraw& draw = list.billboards[order[at].index];
        // Half the size to each side of the centre, along the camera's own axes, so the quad faces
        // the screen from any angle.
        const Vec3 r = camera.right * (draw.size * 0.5f);
        const Vec3 u = camera.up * (draw.size * 0.5f);
        const Vec3& p = draw.position;
        const Vec4& c = draw.color;
        // Two triangles that share the diagonal from lower left to upper right; three billboards
        // make 18 vertices and 6 triangles.
        quads.insert(quads.end(), {{p - r - u, n, c}, {p + r - u, n, c}, {p + r + u, n, c},
                                   {p - r - u, n, c}, {p + r + u, n, c}, {p - r + u, n, c}});
    }
    m_surface.set("uLit", 0);
    m_surface.set("uVertexColor", 1);
    bindPlainTextures();
    m_meshes.drawStream(quads, GL_TRIANGLES, InstanceData{});
    m_stats.count(1, quads.size() / 3);
}

void GlRenderer::drawTrail(const TrailDraw& draw, const CameraView& camera)
{
    std::vector<StreamVertex> strip;
    strip.reserve(draw.points.size() * 2);
    for (std::size_t i = 0; i < draw.points.size(); ++i) {
        const Vec3& p = draw.points[i];
        // The direction runs from the previous point to the next, with the ends using themselves.
        // Of four points, the first takes 1 minus 0, the second 2 minus 0 and the last 3 minus 2.
        const Vec3 along = draw.points[std::min(i + 1, draw.points.size() - 1)] - draw.points[i == 0 ? 0 : i - 1];
        Vec3 side = glm::cross(along, camera.position - p);
        // Where the trail runs straight at the eye the cross product vanishes and cannot be
        // normalised, so the ribbon narrows to nothing there.
        side = glm::length(side) > 1e-6f ? glm::normalize(side) * (draw.widths[i] * 0.5f) : Vec3(0.0f);
        const Vec3 n = glm::normalize(camera.position - p);
        strip.push_back({p - side, n, draw.colors[i]});
        strip.push_back({p + side, n, draw.colors[i]});
    }
    m_surface.set("uLit", 0);
    m_surface.set("uVertexColor", 1);
    bindPlainTextures();
    m_meshes.drawStream(strip, GL_TRIANGLE_STRIP, InstanceData{});
    // Each strip vertex after the first two adds a triangle: five points give 10 vertices and 8
    // triangles. addTrail's minimum of two points keeps this from going below zero.
    m_stats.count(1, strip.size() - 2);
}

} // namespace torvel
