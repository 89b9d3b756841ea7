#pragma once
// The orbit camera: follows `target` at a zoomable distance, orbits by the
// "Touchpad" drag, and pulls in toward the target when a wall of the blocking
// layers stands between (a sphere cast, smoothed). Placed in the hook that
// updateMode names. Uses created, tick, physicsTick and lateTick.
#include "platform/scene/Component.h"

#include <cstdint>

namespace torvel {

class Camera;

class MyCameraController final : public Component {
public:
    enum class UpdateMode : int { Tick = 0, PhysicsTick = 1, LateTick = 2, PhysicsLateTick = 3 };

    Ref<SceneObject> target;
    Ref<SceneObject> rotationSpace;
    UpdateMode updateMode = UpdateMode::LateTick;
    bool lockCursor = true;
    bool smoothFollow = false;
    Vec3 offset{0.0f, 1.5f, 0.5f};
    float followSpeed = 10.0f;
    float rotationSensitivity = 3.5f;
    float yMinLimit = -20.0f;
    float yMaxLimit = 80.0f;
    bool rotateAlways = true;
    bool rotateOnLeftButton = false;
    bool rotateOnRightButton = false;
    bool rotateOnMiddleButton = false;
    float distance = 10.0f;
    float minDistance = 4.0f;
    float maxDistance = 10.0f;
    float zoomSpeed = 10.0f;
    float zoomSensitivity = 1.0f;
    std::int32_t blockingLayers = 0;  // -1: every layer, which switches blocking off
    float blockingRadius = 1.0f;
    float blockingSmoothTime = 0.1f;
    float blockedOffset = 0.5f;

    // Orbit state, readable and writable from outside.
    float x = 0.0f;  // yaw, degrees
    float y = 0.0f;  // pitch, degrees
    float distanceTarget = 0.0f;

    void UpdateInput();
    void UpdateTransform();
    void UpdateTransform(float deltaTime);
    void ForceLooking(float yaw);
    static float ClampAngle(float angle, float min, float max);

    float blockedDistance() const { return m_blockedDistance; }

protected:
    void created() override;
    void tick() override;
    void physicsTick() override;
    void lateTick() override;

private:
    bool cameraEnabled() const;
    bool orbiting() const;
    void followTarget(const SceneObject& followed, float deltaTime);
    void block(const Vec3& pivot, const Vec3& back, float deltaTime);

    Vec3 m_position{0.0f};
    Quat m_rotation = kIdentityRotation;
    Vec3 m_smoothPosition{0.0f};
    Ref<Camera> m_cam;
    bool m_fixedFrame = false;
    float m_fixedDeltaTime = 0.0f;
    Quat m_r = kIdentityRotation;
    Vec3 m_lastUp{0.0f, 1.0f, 0.0f};
    float m_blockedDistance = 10.0f;
    float m_blockedDistanceV = 0.0f;
};

} // namespace torvel
