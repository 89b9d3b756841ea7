#pragma once
// A prop of the ragdoll kit, offered to a standing ragdoll character whose
// hand is free. When such a character's muscle enters the trigger volume, the
// information line offers the prop; the pick-up button then puts the prop
// into the character's hand slot. Uses started, tick, zoneEntered, zoneLeft.
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

#include <cstdint>

namespace torvel {

class PropSlot;
class RagdollPuppet;
class UiText;

class MyPropPickUpTrigger final : public Component {
public:
    // Designer fields.
    Ref<SceneObject> prop;  // the kit's prop; its object name is what the offer shows
    std::uint32_t characterLayers = 0;
    Ref<UiText> textInfo;   // "_HudCanvas/TextInfo" when left empty
    Ref<RagdollPuppet> characterPuppet;  // the character that entered last

    bool isReadyPickUp() const { return m_readyPickUp; }
    // Whether a hand slot holds the kit prop now.
    bool IsPickedUp() const;

    // Public so that a test can walk a collider in without a physics step.
    void zoneEntered(Collider& other) override;
    void zoneLeft(Collider& other) override;

protected:
    void started() override;
    void tick() override;

private:
    RagdollPuppet* CandidateOf(Collider& other) const;
    PropSlot* Slot() const;

    bool m_readyPickUp = false;
};

} // namespace torvel
