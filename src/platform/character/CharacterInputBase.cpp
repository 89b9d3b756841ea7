/*
 * Turns the touch stick and buttons into a CharacterState, with the camera's rotation mapping the
 * stick's y to the way the camera faces. baseTick rewrites every field of the state, so a derived
 * component must set its own values after it, on every tick.
 */
#include "platform/character/CharacterInputBase.h"

#include "platform/input/TouchControls.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/Scene.h"

namespace torvel {
namespace {
const auto registeredCharacterInputBase = ComponentType<CharacterInputBase>("CharacterInputBase")
                            .field("walkByDefault", &CharacterInputBase::walkByDefault)
                            .field("canCrouch", &CharacterInputBase::canCrouch)
                            .field("canJump", &CharacterInputBase::canJump)
                            .field("cam", &CharacterInputBase::cam);
}

void CharacterInputBase::started()
{
    if (!cam)
        if (Camera* main = Camera::main(scene()))
            cam = main->object().ref();
}

Quat CharacterInputBase::cameraRotation() const
{
    SceneObject* camera = cam.get();
    return camera ? camera->transform().rotation() : kIdentityRotation;
}

float CharacterInputBase::speedFactor() const
{
    const bool walking = walkByDefault ? !walkToggle : walkToggle;
    return walking ? kWalkFactor : 1.0f;
}

void CharacterInputBase::baseTick()
{
    const Vec2 stick = TouchControls::GetAxis(touch::kJoystick);
    Vec3 direction = cameraRotation() * Vec3(stick.x, 0.0f, stick.y);
    direction.y = 0.0f;
    const float length = glm::length(direction);
    // Normalising removes the effect of camera tilt and of how far the stick is pushed: with no
    // camera, stick (0.3, 0) gives (1, 0, 0), or (0.5, 0, 0) when walking. The threshold avoids
    // dividing by zero at rest.
    state.move = length > 1e-4f ? direction / length * speedFactor() : Vec3(0.0f);
    state.jump = canJump && TouchControls::GetButtonDown(touch::kJumpBtn);
    state.crouch = canCrouch && TouchControls::GetButton(touch::kCrouchBtn);
    state.actionIndex = 0;
    const Vec3 forward = cameraRotation() * Vec3(0, 0, 1);
    state.lookPos = transform().position() + forward * kLookDistance;
}

} // namespace torvel
