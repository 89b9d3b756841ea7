/*
 * Turns drag and wheel input into a camera pose in two stages. UpdateInput changes only the yaw,
 * the pitch and the wanted distance; UpdateTransform builds the rotation from them, follows the
 * target and shortens the distance where something blocks. Input is read in lateTick whatever the
 * mode, so a pose placed in tick or physicsTick uses what an earlier lateTick gathered. Both
 * stages do nothing without an enabled Camera on the object.
 */
#include "game/player/MyCameraController.h"

#include "game/player/CameraAngles.h"
#include "platform/core/SmoothDamp.h"
#include "platform/input/PointerDevice.h"
#include "platform/input/TouchControls.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/Scene.h"

#include <algorithm>

namespace torvel {
namespace {

using Self = MyCameraController;

// Objects of one source file are initialised in order of definition, so the enum's names are
// registered before the component type whose updateMode field uses them.
const bool cameraUpdateModeRegistered = [] {
    registerEnum<Self::UpdateMode>("UpdateMode",
                                   {{"Tick", 0}, {"PhysicsTick", 1}, {"LateTick", 2}, {"PhysicsLateTick", 3}});
    return true;
}();

const auto registeredMyCameraController = ComponentType<Self>("MyCameraController")
                            .field("target", &Self::target)
                            .field("rotationSpace", &Self::rotationSpace)
                            .field("updateMode", &Self::updateMode)
                            .field("lockCursor", &Self::lockCursor)
                            .field("smoothFollow", &Self::smoothFollow)
                            .field("offset", &Self::offset)
                            .field("followSpeed", &Self::followSpeed)
                            .field("rotationSensitivity", &Self::rotationSensitivity)
                            .field("yMinLimit", &Self::yMinLimit)
                            .field("yMaxLimit", &Self::yMaxLimit)
                            .field("rotateAlways", &Self::rotateAlways)
                            .field("rotateOnLeftButton", &Self::rotateOnLeftButton)
                            .field("rotateOnRightButton", &Self::rotateOnRightButton)
                            .field("rotateOnMiddleButton", &Self::rotateOnMiddleButton)
                            .field("distance", &Self::distance)
                            .field("minDistance", &Self::minDistance)
                            .field("maxDistance", &Self::maxDistance)
                            .field("zoomSpeed", &Self::zoomSpeed)
                            .field("zoomSensitivity", &Self::zoomSensitivity)
                            .layerMaskField("blockingLayers", &Self::blockingLayers)
                            .field("blockingRadius", &Self::blockingRadius)
                            .field("blockingSmoothTime", &Self::blockingSmoothTime)
                            .field("blockedOffset", &Self::blockedOffset)
                            .operation("ForceLooking", &Self::ForceLooking);

constexpr std::int32_t kEveryLayer = -1;

} // namespace

void MyCameraController::created()
{
    const Vec2 yawPitch = yawPitchDegrees360(transform().rotation());
    x = yawPitch.x;
    y = yawPitch.y;
    // Starting with both distances equal keeps the camera from zooming by itself on the first
    // updates.
    distanceTarget = distance;
    // With smoothFollow on, the pivot glides from the camera's placed position to the target
    // instead of starting on it.
    m_smoothPosition = transform().position();
    if (auto* camera = object().getComponent<Camera>())
        m_cam = camera->ref<Camera>();
    const SceneObject* space = rotationSpace.get();
    m_lastUp = space ? space->transform().up() : Vec3(0, 1, 0);
}

void MyCameraController::tick()
{
    if (updateMode == UpdateMode::Tick)
        UpdateTransform();
}

void MyCameraController::physicsTick()
{
    m_fixedFrame = true;
    // Steps add up until lateTick uses them in PhysicsLateTick mode: two steps of 0.02 s within
    // one frame give a single update of 0.04 s.
    m_fixedDeltaTime += scene().clock().fixedDeltaTime();
    if (updateMode == UpdateMode::PhysicsTick)
        UpdateTransform(scene().clock().fixedDeltaTime());
}

void MyCameraController::lateTick()
{
    UpdateInput();
    if (updateMode == UpdateMode::LateTick)
        UpdateTransform();
    // A frame without a physics step leaves the pose as it was, so the camera moves only when
    // physics has moved.
    if (updateMode == UpdateMode::PhysicsLateTick && m_fixedFrame) {
        UpdateTransform(m_fixedDeltaTime);
        m_fixedDeltaTime = 0.0f;
        m_fixedFrame = false;
    }
}

bool MyCameraController::cameraEnabled() const
{
    const Camera* camera = m_cam.get();
    return camera && camera->isEnabled();
}

bool MyCameraController::orbiting() const
{
    return rotateAlways || (rotateOnLeftButton && PointerDevice::isHeld(PointerButton::Primary)) ||
           (rotateOnRightButton && PointerDevice::isHeld(PointerButton::Secondary)) ||
           (rotateOnMiddleButton && PointerDevice::isHeld(PointerButton::Middle));
}

void MyCameraController::UpdateInput()
{
    if (!cameraEnabled())
        return;
    PointerDevice::setLocked(lockCursor);
    if (orbiting()) {
        const Vec2 drag = TouchControls::GetAxis(touch::kTouchpad);
        x += drag.x * rotationSensitivity;
        // Drag is subtracted, so with the default sensitivity of 3.5 a drag.y of 2 takes the pitch
        // from 20 to 13. Only the pitch is limited; the yaw may grow past a full turn.
        y = ClampAngle(y - drag.y * rotationSensitivity, yMinLimit, yMaxLimit);
    }
    const float wheel = PointerDevice::wheel();
    // Only the sign of the wheel counts, one zoomSensitivity per frame: with the defaults a
    // forward roll takes the wanted distance from 10 to 9, and it stops at 4.
    const float zoom = wheel > 0.0f ? -zoomSensitivity : (wheel < 0.0f ? zoomSensitivity : 0.0f);
    distanceTarget = std::clamp(distanceTarget + zoom, minDistance, maxDistance);
}

void MyCameraController::UpdateTransform() { UpdateTransform(scene().clock().deltaTime()); }

void MyCameraController::UpdateTransform(float deltaTime)
{
    if (!cameraEnabled())
        return;
    // The pitch is applied first and the yaw then turns the result about the vertical, which keeps
    // the horizon level.
    m_rotation = glm::angleAxis(glm::radians(x), Vec3(0, 1, 0)) * glm::angleAxis(glm::radians(y), Vec3(1, 0, 0));
    if (const SceneObject* space = rotationSpace.get()) {
        const Vec3 up = space->transform().up();
        // m_r gathers the shortest turns between successive up directions. A space that only spins
        // about its own up adds nothing, so the view tilts with it but does not turn with it.
        m_r = glm::rotation(m_lastUp, up) * m_r;
        m_rotation = m_r * m_rotation;
        m_lastUp = up;
    }
    if (const SceneObject* followed = target.get())
        followTarget(*followed, deltaTime);
    transform().setRotation(m_rotation);
}

void MyCameraController::followTarget(const SceneObject& followed, float deltaTime)
{
    // Each update closes a share of the gap: with a zoomSpeed of 10 and 0.02 s the share is a
    // fifth, so 10 heading for 9 becomes 9.8.
    distance += (distanceTarget - distance) * zoomSpeed * deltaTime;
    const Vec3 targetPosition = followed.transform().position();
    // Not clamped to 1, as designers tuned it: a large followSpeed overshoots.
    m_smoothPosition = smoothFollow ? m_smoothPosition + (targetPosition - m_smoothPosition) * (followSpeed * deltaTime)
                                    : targetPosition;
    // The offset is turned with the camera, so its x shifts the pivot sideways on the screen at
    // whatever yaw.
    const Vec3 pivot = m_smoothPosition + m_rotation * offset;
    const Vec3 back = m_rotation * Vec3(0, 0, -1);
    if (blockingLayers != kEveryLayer)
        block(pivot, back, deltaTime);
    m_position = pivot + back * distance;
    transform().setPosition(m_position);
}

void MyCameraController::block(const Vec3& pivot, const Vec3& back, float deltaTime)
{
    const auto mask = static_cast<std::uint32_t>(blockingLayers);
    // The cast covers the wanted distance, not the present one, and is shortened by the radius:
    // for 10 with radius 1 the sphere's centre travels 9 and its far side reaches 10.
    auto hit = PhysicsWorld::of(scene()).sphereCast(pivot, blockingRadius, back, distanceTarget - blockingRadius, mask);
    // A hit at 4 with radius 1 and blockedOffset 0.5 gives 4.5 as the distance to settle on.
    // Without a hit the limit jumps straight to the wanted distance, and the way back out is eased
    // by followTarget alone.
    if (hit)
        m_blockedDistance = smoothDamp(m_blockedDistance, hit->distance + blockingRadius * (1.0f - blockedOffset),
                                       m_blockedDistanceV, blockingSmoothTime, deltaTime);
    else
        m_blockedDistance = distanceTarget;
    // The limit can only shorten. It is written into distance itself, so once the wall is gone the
    // zoom easing goes on from the shortened value.
    distance = std::min(distance, m_blockedDistance);
}

void MyCameraController::ForceLooking(float yaw)
{
    // Only the angles are set, without easing; the camera shows them at its next UpdateTransform.
    x = yaw;
    y = 10.0f;
}

float MyCameraController::ClampAngle(float angle, float min, float max)
{
    // One turn at most is taken off before clamping: 370 becomes 10, while 725 becomes 365 and
    // ends at the upper limit.
    if (angle < -360.0f)
        angle += 360.0f;
    if (angle > 360.0f)
        angle -= 360.0f;
    return std::clamp(angle, min, max);
}

} // namespace torvel
