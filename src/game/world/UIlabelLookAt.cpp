/*
 * Copies the main camera's rotation onto the object each tick, which keeps it parallel to the view
 * rather than aimed at the camera's position.
 */
#include "game/world/UIlabelLookAt.h"

#include "platform/render/Camera.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace torvel {
namespace {

const auto registeredUIlabelLookAt = ComponentType<UIlabelLookAt>("UIlabelLookAt")
                                         .field("ajust", &UIlabelLookAt::ajust)
                                         .field("ajustX", &UIlabelLookAt::ajustX)
                                         .field("ajustY", &UIlabelLookAt::ajustY)
                                         .field("ajustZ", &UIlabelLookAt::ajustZ)
                                         .field("ajustW", &UIlabelLookAt::ajustW);

constexpr float kFixedRollZ = 180.0f;

} // namespace

void UIlabelLookAt::tick()
{
    const Camera* camera = Camera::main(scene());
    // Without a main camera the label keeps its last rotation.
    if (!camera)
        return;
    const Quat view = camera->transform().rotation();
    if (!ajust) {
        transform().setRotation(view);
        return;
    }
    // Quat takes w first. The fixed z dwarfs the camera's parts, which are at most 1, so the
    // normalised result is close to a half turn about z.
    transform().setRotation(glm::normalize(Quat(view.w, view.x, view.y, kFixedRollZ)));
}

} // namespace torvel
