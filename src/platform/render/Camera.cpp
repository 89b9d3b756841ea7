#include "platform/render/Camera.h"

#include "platform/scene/ComponentType.h"
#include "platform/scene/Scene.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <typeindex>

namespace torvel {
namespace {

const bool cameraEnumsRegistered = [] {
    registerEnum<CameraClear>("CameraClear", {{"Skybox", 0}, {"SolidColor", 1}, {"DepthOnly", 2}});
    return true;
}();

const auto registeredCamera = ComponentType<Camera>("Camera")
                            .field("fieldOfView", &Camera::fieldOfView)
                            .field("nearClipPlane", &Camera::nearClipPlane)
                            .field("farClipPlane", &Camera::farClipPlane)
                            .field("clearFlags", &Camera::clearFlags)
                            .field("backgroundColor", &Camera::backgroundColor)
                            .field("isMain", &Camera::isMain)
                            .field("depth", &Camera::depth);

} // namespace

Mat4 Camera::viewMatrix() const
{
    // Screen right is the transform's right (+x) and the view runs along its
    // forward (+z), as scenes place objects. In glm's right-handed terms that
    // basis is a mirror; it only flips triangle winding, and nothing is culled.
    const Transform& t = transform();
    Mat4 cameraToWorld(1.0f);
    cameraToWorld[0] = Vec4(t.right(), 0.0f);
    cameraToWorld[1] = Vec4(t.up(), 0.0f);
    cameraToWorld[2] = Vec4(-t.forward(), 0.0f);
    cameraToWorld[3] = Vec4(t.position(), 1.0f);
    return glm::inverse(cameraToWorld);
}

Mat4 Camera::projectionMatrix(float aspect) const
{
    return glm::perspective(glm::radians(fieldOfView), aspect > 0.0f ? aspect : 1.0f, nearClipPlane, farClipPlane);
}

Vec3 Camera::worldToViewportPoint(const Vec3& world, float aspect) const
{
    const Vec4 clip = projectionMatrix(aspect) * viewMatrix() * Vec4(world, 1.0f);
    const float w = clip.w;
    if (std::abs(w) < 1e-6f)
        return Vec3(0.5f, 0.5f, 0.0f);
    return Vec3(clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, w);
}

// Asked for by every fading damage number and every character's input each
// frame, so the camera found is kept with the scene and the whole scene is
// walked again only once it is no longer a shown main camera. Two shown main
// cameras at once make no sense; with them, the kept one wins.
Camera* Camera::main(Scene& scene)
{
    if (Camera* kept = scene.singleton<Camera>(); kept && kept->isMain && kept->isActiveAndEnabled())
        return kept;
    for (Camera* c : scene.findObjectsOfType<Camera>())
        if (c->isMain && c->isActiveAndEnabled()) {
            scene.setSingleton(std::type_index(typeid(Camera)), *c);
            return c;
        }
    return nullptr;
}

std::vector<Camera*> Camera::drawOrder(const Scene& scene)
{
    std::vector<Camera*> cameras;
    for (Camera* c : scene.findObjectsOfType<Camera>())
        if (c->isActiveAndEnabled())
            cameras.push_back(c);
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return cameras;
}

} // namespace torvel
