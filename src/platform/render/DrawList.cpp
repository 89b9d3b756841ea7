/*
 * Walks the scene once per frame and copies what is to be drawn into plain lists. Cameras and
 * environment are read first, then every component is sorted by type into meshes, billboards or
 * trails. Meshes of both kinds end in addMesh, which computes their bounds and splits them by
 * alpha into opaque and transparent. The transparent lists stay in scene order; backToFront later
 * builds a separate sorted index into them for each camera.
 */
#include "platform/render/DrawList.h"

#include "platform/anim/BodySegment.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SegmentMesh.h"
#include "platform/render/TrailEffect.h"
#include "platform/scene/Scene.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace torvel {
namespace {

// At or above this alpha a mesh counts as opaque, so one at 0.9995 is drawn with the solid meshes
// and not sorted.
constexpr float kOpaqueAlpha = 0.999f;

CameraView viewOf(Camera& camera, float aspect)
{
    CameraView v;
    v.camera = camera.ref<Camera>();
    v.view = camera.viewMatrix();
    v.projection = camera.projectionMatrix(aspect);
    v.position = camera.transform().position();
    v.right = camera.transform().right();
    v.up = camera.transform().up();
    v.forward = camera.transform().forward();
    v.clear = camera.clearFlags;
    v.background = camera.backgroundColor;
    return v;
}

// Kind and castShadows keep their defaults, so a body segment is lit and casts a shadow.
MeshDraw segmentDraw(const BodySegment& segment)
{
    MeshDraw d;
    d.mesh = segmentUnitMesh(segment);
    // The size applies first, along the segment's own axes, before its transform rotates and
    // places it.
    d.model = segment.transform().localToWorld() * glm::scale(Mat4(1.0f), segment.size);
    d.color = segment.color;
    d.albedo = segment.texture;
    d.object = segment.object().ref();
    return d;
}

// Around the mesh's own bounds, grown by the largest axis scale so any
// rotation still fits inside.
BoundingSphere worldBounds(const Mesh& mesh, const Mat4& model)
{
    // The first three columns are the model's axes in world space, so their lengths are its
    // scales. A 1 m cube scaled by (2, 1, 1) has half a diagonal of 0.87 and gets a radius of
    // 1.73.
    const float scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
    return {Vec3(model * Vec4(mesh.boundsCenter(), 1.0f)), 0.5f * glm::length(mesh.boundsSize()) * scale};
}

float distanceTo(const Vec3& eye, const Vec3& point) { return glm::length(point - eye); }

} // namespace

DrawList DrawList::collect(const Scene& scene, float aspect)
{
    DrawList list;
    for (Camera* c : Camera::drawOrder(scene))
        list.cameras.push_back(viewOf(*c, aspect));
    list.collectEnvironment(scene);
    list.collectDrawn(scene);
    return list;
}

void DrawList::collectEnvironment(const Scene& scene)
{
    if (RenderSettings* settings = RenderSettings::find(scene)) {
        atmosphere.fog = settings->fog;
        atmosphere.fogDensity = settings->fogDensity;
        atmosphere.fogColor = settings->fogColor;
        atmosphere.ambient = settings->ambientLight;
        atmosphere.sky = settings->skybox;
    } else {
        atmosphere.ambient = RenderSettings().ambientLight;
        atmosphere.sky = Material(*Shader::find(kProceduralSkyShader));
    }
    // With no sun the defaults stay: not present and no shadows, which is what the renderer tests
    // before it uses the rest.
    if (Light* light = RenderSettings::sunOf(scene)) {
        sun.present = true;
        sun.direction = light->direction();
        sun.light = Vec3(light->color) * light->intensity;
        sun.shadowStrength = std::clamp(light->shadowStrength, 0.0f, 1.0f);
        sun.shadows = light->shadows;
    }
}

// One walk over the scene for everything drawn: with a crowd the scene holds
// thousands of objects, and a walk per kind cost more than the drawing list.
// Body segments follow the mesh renderers, as the batches expect.
void DrawList::collectDrawn(const Scene& scene)
{
    // Held back until the walk ends, so that segments land after every mesh renderer whatever
    // their place in the scene.
    std::vector<const BodySegment*> segments;
    scene.visitAllUnchanged(
        [&](SceneObject& o) {
            for (const auto& c : o.components()) {
                // A removed component can still be in its object's list, and must not be drawn.
                if (c->isRemoved())
                    continue;
                if (const auto* r = detail::componentAs<const MeshRenderer>(c.get()))
                    addRenderer(*r);
                else if (const auto* s = detail::componentAs<const BodySegment>(c.get()))
                    segments.push_back(s);
                else if (const auto* e = detail::componentAs<const ParticleEffect>(c.get()))
                    addParticles(*e);
                else if (const auto* t = detail::componentAs<const TrailEffect>(c.get()))
                    addTrail(*t);
            }
            return true;
        },
        false);
    for (const BodySegment* s : segments)
        if (s->isShown())
            addMesh(segmentDraw(*s));
}

void DrawList::addRenderer(const MeshRenderer& r)
{
    if (!r.isShown())
        return;
    MeshDraw d;
    d.mesh = r.drawnMesh();
    if (!d.mesh)
        return;
    d.model = r.transform().localToWorld() * glm::scale(Mat4(1.0f), r.drawnScale());
    d.color = r.drawnColor();
    // Fully transparent meshes would cost a sort and a draw call for no visible change.
    if (d.color.a <= 0.0f)
        return;
    d.kind = r.material.kind();
    d.castShadows = r.castShadows;
    d.albedo = r.material.texture(MeshRenderer::kAlbedoSlot);
    d.decal = r.material.texture(MeshRenderer::kDecalSlot);
    d.object = r.object().ref();
    addMesh(std::move(d));
}

// Needs a mesh that is not null and the final model matrix, since the bounds come from both.
void DrawList::addMesh(MeshDraw draw)
{
    draw.bounds = worldBounds(*draw.mesh, draw.model);
    if (draw.color.a < kOpaqueAlpha)
        transparentMeshes.push_back(std::move(draw));
    else
        opaque.push_back(std::move(draw));
}

void DrawList::addParticles(const ParticleEffect& e)
{
    if (!e.isActiveAndEnabled())
        return;
    for (const Particle& p : e.particles()) {
        // Opacity falls in a straight line with age: at 1.5 s of a 2 s life the fade is 0.25, so
        // an alpha of 0.8 becomes 0.2.
        const float fade = 1.0f - p.age / p.lifetime;
        billboards.push_back({p.position, p.size, Vec4(Vec3(p.color), p.color.a * fade)});
    }
}

void DrawList::addTrail(const TrailEffect& t)
{
    // A ribbon needs two points; drawTrail's triangle count and the mean in backToFront also rely
    // on the list not being empty.
    if (!t.isActiveAndEnabled() || t.points().size() < 2)
        return;
    TrailDraw d;
    for (const TrailPoint& p : t.points()) {
        // A point aged 0.5 s in a 2 s trail gives 0.25, a quarter of the way from start to end
        // width and colour. A time of zero would divide by zero, so such a trail takes its end
        // values throughout.
        const float k = t.time > 0.0f ? std::clamp(p.age / t.time, 0.0f, 1.0f) : 1.0f;
        d.points.push_back(p.position);
        d.widths.push_back(glm::mix(t.startWidth, t.endWidth, k));
        d.colors.push_back(glm::mix(t.startColor, t.endColor, k));
    }
    trails.push_back(std::move(d));
}

// Each entry's index points into the list named by its kind, so the result holds only while those
// lists are unchanged.
std::vector<TransparentDraw> DrawList::backToFront(const CameraView& camera) const
{
    std::vector<TransparentDraw> order;
    const Vec3 eye = camera.position;
    for (std::size_t i = 0; i < transparentMeshes.size(); ++i) {
        order.push_back({TransparentDraw::Kind::Mesh, i, distanceTo(eye, transparentMeshes[i].bounds.centre)});
    }
    for (std::size_t i = 0; i < billboards.size(); ++i)
        order.push_back({TransparentDraw::Kind::Billboard, i, distanceTo(eye, billboards[i].position)});
    for (std::size_t i = 0; i < trails.size(); ++i) {
        // A trail is sorted as a whole, by the average of its points.
        Vec3 mean(0.0f);
        for (const Vec3& p : trails[i].points)
            mean += p;
        mean /= static_cast<float>(trails[i].points.size());
        order.push_back({TransparentDraw::Kind::Trail, i, distanceTo(eye, mean)});
    }
    // Stable, so things at equal distance keep the order they were added in: meshes, billboards,
    // then trails. That order is then the same from frame to frame.
    std::stable_sort(order.begin(), order.end(),
                     [](const TransparentDraw& a, const TransparentDraw& b) { return a.distance > b.distance; });
    return order;
}

} // namespace torvel
