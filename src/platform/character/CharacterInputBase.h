#pragma once
// Input of a third-person character: fills `state` every frame. Its own step
// reads the touch controls (which keyboard and gamepad feed) relative to the
// camera and looks 100 m ahead along the camera; game input components derive
// from it, run baseTick() first and overwrite what they decide themselves.
// Uses started (finds the main camera when `cam` is empty) and tick.
#include "platform/character/CharacterState.h"
#include "platform/scene/Component.h"

namespace torvel {

class CharacterInputBase : public Component {
public:
    static constexpr float kLookDistance = 100.0f;
    static constexpr float kWalkFactor = 0.5f;

    bool walkByDefault = false;
    bool canCrouch = true;
    bool canJump = true;
    bool walkToggle = false;
    Ref<SceneObject> cam;  // the camera whose rotation makes input camera-relative
    CharacterState state;

    // The camera's rotation, or none (identity) when there is no camera.
    Quat cameraRotation() const;
    // 1 or 0.5 by walkByDefault and walkToggle.
    float speedFactor() const;

protected:
    void started() override;
    void tick() override { baseTick(); }
    void baseTick();
};

} // namespace torvel
