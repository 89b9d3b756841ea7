#pragma once
// What one frame draws, gathered from the scene independently of any backend:
// the shown cameras in drawing order, the sun, fog and sky, the opaque meshes,
// and the transparent things (meshes with alpha below 1, particles, trails)
// that each camera draws back to front. Every mesh carries its world bounds,
// for culling, and the textures it samples. The GL backend draws it; the null
// backend keeps it for tests. Mesh renderers and body segments both count as
// renderers.
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"
#include "platform/render/Frustum.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

#include <memory>
#include <string>
#include <vector>

namespace torvel {

class MeshRenderer;
class ParticleEffect;
class Scene;
class SceneObject;
class TrailEffect;

struct MeshDraw {
    std::shared_ptr<const Mesh> mesh;
    Mat4 model{1.0f};
    Vec4 color{1.0f};
    ShaderKind kind = ShaderKind::Lit;
    bool castShadows = true;
    std::string albedo;  // texture names; "" samples plain white
    std::string decal;
    BoundingSphere bounds;
    Ref<SceneObject> object;
};

struct BillboardDraw {
    Vec3 position{0.0f};
    float size = 1.0f;
    Vec4 color{1.0f};
};

struct TrailDraw {
    std::vector<Vec3> points;  // oldest first
    std::vector<float> widths;
    std::vector<Vec4> colors;
};

struct CameraView {
    Ref<Camera> camera;
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Vec3 position{0.0f};
    Vec3 right{1.0f, 0.0f, 0.0f};
    Vec3 up{0.0f, 1.0f, 0.0f};
    Vec3 forward{0.0f, 0.0f, 1.0f};
    CameraClear clear = CameraClear::Skybox;
    Vec4 background{0.0f};
};

struct SunView {
    bool present = false;
    Vec3 direction{0.0f, -1.0f, 0.0f};  // the way the light travels
    Vec3 light{0.0f};                   // colour times intensity
    float shadowStrength = 0.0f;
    bool shadows = false;
};

struct Atmosphere {
    bool fog = false;
    float fogDensity = 0.0f;
    Vec4 fogColor{0.5f};
    Vec4 ambient{0.2f};
    Material sky;
};

struct TransparentDraw {
    enum class Kind { Mesh, Billboard, Trail };
    Kind kind = Kind::Mesh;
    std::size_t index = 0;
    float distance = 0.0f;
};

class DrawList {
public:
    static DrawList collect(const Scene& scene, float aspect);

    std::vector<CameraView> cameras;
    SunView sun;
    Atmosphere atmosphere;
    std::vector<MeshDraw> opaque;
    std::vector<MeshDraw> transparentMeshes;
    std::vector<BillboardDraw> billboards;
    std::vector<TrailDraw> trails;

    std::size_t rendererCount() const { return opaque.size() + transparentMeshes.size(); }
    // The transparent things as seen from the camera, farthest first.
    std::vector<TransparentDraw> backToFront(const CameraView& camera) const;

private:
    void collectDrawn(const Scene& scene);
    void addRenderer(const MeshRenderer& renderer);
    void addMesh(MeshDraw draw);
    void addParticles(const ParticleEffect& effect);
    void addTrail(const TrailEffect& trail);
    void collectEnvironment(const Scene& scene);
};

} // namespace torvel
