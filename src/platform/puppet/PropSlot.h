#pragma once
// A point on a puppet's hand that holds at most one prop. Attaching puts the
// prop's object under the slot, at the grip, with its body made kinematic so
// it moves with the hand; dropping gives it back to its former parent, where
// it stands, with its own body settings and the hand's velocity, in the same
// call. The prop hears "PropAttached" and "PropDropped" (PuppetMessages.h);
// the holder's code may listen through the callbacks. Hooks: started (takes a
// prop set in the scene).
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

#include <functional>

namespace torvel {

class PropSlot final : public Component {
public:
    Ref<SceneObject> currentProp;  // designer field: a prop held from the start
    Vec3 gripPosition{0.0f};       // where the prop's own origin sits, in the slot's frame
    Quat gripRotation = kIdentityRotation;

    std::function<void(SceneObject& prop)> onAttached;
    std::function<void(SceneObject& prop)> onDropped;

    bool isHolding() const { return static_cast<bool>(currentProp); }
    // Takes the prop unless one is held already; true when it was taken.
    bool attach(SceneObject& prop);
    // Lets the held prop go at once; nothing when the slot is empty.
    void drop();

protected:
    void started() override;

private:
    void take(SceneObject& prop);

    Ref<SceneObject> m_formerParent;
    bool m_hadParent = false;
    bool m_wasKinematic = false;
};

} // namespace torvel
