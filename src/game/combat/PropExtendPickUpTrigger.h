#pragma once
// A prop lying in the town, offered to the player. When the player's body
// walks into the trigger volume with empty hands, the information line offers
// the prop; the pick-up button then shows the hand's matching prop, puts the
// lying one away in the prop stash and plays the pick-up motion. Dropping
// (PropManager::UnEquip) brings the lying prop back with this trigger on it.
// Uses started, tick, zoneEntered, zoneLeft.
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

#include <cstdint>

namespace torvel {

class Animator;
class PropExtend;
class PropManager;
class UiText;

class PropExtendPickUpTrigger final : public Component {
public:
    static constexpr const char* kPickUpTrigger = "PickUp";

    // Designer fields.
    Ref<SceneObject> root;            // the lying prop, put away when picked up
    Ref<PropExtend> prop;             // the matching model in the player's hand
    std::uint32_t characterLayers = 0;
    Ref<UiText> textInfo;             // "_HudCanvas/TextInfo" when left empty
    Ref<PropManager> m_propMgr;       // the one among the player's children when left empty

    bool isReadyPickUp() const { return m_readyPickUp; }

    // Public so that a test can walk a collider in without a physics step.
    void zoneEntered(Collider& other) override;
    void zoneLeft(Collider& other) override;

protected:
    void started() override;
    void tick() override;

private:
    void PickUp();
    Animator* PlayerAnimator();

    bool m_readyPickUp = false;
    Ref<Animator> m_anim;
};

} // namespace torvel
