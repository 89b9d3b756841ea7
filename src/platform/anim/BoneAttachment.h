#pragma once
// Puts its object under one bone of a HumanoidRig that is built at run time,
// so that something drawn or simulated (a fist, a held prop, a hat) moves with
// that bone. A scene file cannot name the bone's object, which does not exist
// until the rig is created; this component names the rig's object and the bone
// instead. In started it moves its object under the bone and keeps the local
// placement it had, so the data gives the offset from the bone. A missing rig
// or bone leaves the object where it is. Uses started.
#include "platform/anim/HumanBodyBones.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace torvel {

class BoneAttachment final : public Component {
public:
    // Designer fields.
    Ref<SceneObject> rig;  // the object that carries the HumanoidRig
    HumanBodyBones bone = HumanBodyBones::RightHand;

    bool isAttached() const { return m_attached; }
    // Public so that code which adds the component outside a frame can attach at once.
    void attach();

protected:
    void started() override;

private:
    bool m_attached = false;
};

} // namespace torvel
