#pragma once
// Turns the orbit camera on the same object to look the way m_rotateTarget
// faces, at a 10-degree pitch, when the touch button "lookForwardBtn" goes
// down (the HUD's Look button, a key or a pad button). Uses started, tick.
#include "platform/scene/Component.h"

namespace torvel {

class MyCameraController;

namespace MyAsset {

class CameraController final : public Component {
public:
    static constexpr float kLookPitch = 10.0f;

    Ref<SceneObject> m_rotateTarget;

    void LookForward();

protected:
    void started() override;
    void tick() override;

private:
    Ref<MyCameraController> m_myCamCtrl;
};

} // namespace MyAsset
} // namespace torvel
