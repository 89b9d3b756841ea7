#pragma once
// Turns the orbit camera on the same object to look the way m_rotateTarget
// faces, at a 10-degree pitch; bound to an on-screen button. Uses started.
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

private:
    Ref<MyCameraController> m_myCamCtrl;
};

} // namespace MyAsset
} // namespace torvel
