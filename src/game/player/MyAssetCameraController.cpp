/*
 * Copies the heading of a chosen object into the orbit camera's yaw on a button press and gives it
 * a fixed pitch; the orbit camera's own update then moves the view.
 */
#include "game/player/MyAssetCameraController.h"

#include "game/player/CameraAngles.h"
#include "game/player/MyCameraController.h"
#include "platform/input/TouchControls.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/SceneObject.h"

namespace torvel::MyAsset {
namespace {
const auto registeredMyAssetCameraController = ComponentType<CameraController>("MyAsset.CameraController")
                            .field("m_rotateTarget", &CameraController::m_rotateTarget)
                            .operation("LookForward", &CameraController::LookForward);
}

void CameraController::started()
{
    if (auto* orbit = required(object().getComponent<MyCameraController>(), "MyCameraController on its object"))
        m_myCamCtrl = orbit->ref<MyCameraController>();
    reportUnset({{bool(m_rotateTarget), "m_rotateTarget"}});
}

void CameraController::tick()
{
    if (TouchControls::GetButtonDown(touch::kLookForwardBtn))
        LookForward();
}

void CameraController::LookForward()
{
    MyCameraController* orbit = m_myCamCtrl.get();
    const SceneObject* facing = m_rotateTarget.get();
    if (!orbit || !facing)
        return;
    orbit->y = kLookPitch;
    // The local rotation is read, so the yaw is relative to the facing object's parent and matches
    // its world heading only while the parents are unturned.
    orbit->x = yawPitchDegrees360(facing->transform().localRotation()).x;
}

} // namespace torvel::MyAsset
