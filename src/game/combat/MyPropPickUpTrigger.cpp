#include "game/combat/MyPropPickUpTrigger.h"

#include "game/combat/PropOffer.h"
#include "platform/input/TouchControls.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/puppet/MuscleCollision.h"
#include "platform/puppet/PropSlot.h"
#include "platform/puppet/PuppetBehaviour.h"
#include "platform/puppet/RagdollPuppet.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiText.h"

namespace torvel {
namespace {

const auto registeredMyPropPickUpTrigger = ComponentType<MyPropPickUpTrigger>("MyPropPickUpTrigger")
                            .field("prop", &MyPropPickUpTrigger::prop)
                            .layerMaskField("characterLayers", &MyPropPickUpTrigger::characterLayers)
                            .field("textInfo", &MyPropPickUpTrigger::textInfo)
                            .field("characterPuppet", &MyPropPickUpTrigger::characterPuppet);

void writePickUpLine(const Ref<UiText>& line, std::string text)
{
    if (UiText* t = line.get())
        t->setText(std::move(text));
}

} // namespace

void MyPropPickUpTrigger::started()
{
    if (!textInfo)
        if (UiText* line = PropOffer::FindTextInfo(scene()))
            textInfo = line->ref<UiText>();
    writePickUpLine(textInfo, "");
}

// The mark is cleared once the slot has taken the prop: a held prop ignores
// the volume, so no leave event would clear it, and a prop dropped later
// could otherwise be taken from anywhere.
void MyPropPickUpTrigger::tick()
{
    // The button is read on every tick, ready or not: it is this trigger's button.
    if (!TouchControls::GetButton(touch::kPickupPropBtn) || !m_readyPickUp)
        return;
    PropSlot* slot = Slot();
    if (slot && prop)
        slot->attach(*prop);
    writePickUpLine(textInfo, "");
    m_readyPickUp = false;
}

void MyPropPickUpTrigger::zoneEntered(Collider& other)
{
    RagdollPuppet* puppet = CandidateOf(other);
    if (!puppet || !prop)
        return;
    characterPuppet = puppet->ref<RagdollPuppet>();
    writePickUpLine(textInfo, PropOffer::Offer(prop->name()));
    m_readyPickUp = true;
}

void MyPropPickUpTrigger::zoneLeft(Collider& other)
{
    RagdollPuppet* puppet = CandidateOf(other);
    if (!puppet)
        return;
    writePickUpLine(textInfo, "");
    m_readyPickUp = false;
}

bool MyPropPickUpTrigger::IsPickedUp() const
{
    SceneObject* kitProp = prop.get();
    SceneObject* holder = kitProp ? kitProp->transform().parentObject() : nullptr;
    const PropSlot* slot = holder ? holder->getComponent<PropSlot>() : nullptr;
    return slot && slot->currentProp.get() == kitProp;
}

// A standing puppet with a free hand, whose muscle the collider is.
RagdollPuppet* MyPropPickUpTrigger::CandidateOf(Collider& other) const
{
    if (IsPickedUp() || !LayerMask::contains(characterLayers, other.object().layer()))
        return nullptr;
    RagdollPuppet* puppet = MuscleCollision::puppetOf(other);
    const PuppetBehaviour* balance = puppet ? puppet->behaviour<PuppetBehaviour>() : nullptr;
    if (!balance || balance->state() != PuppetBehaviourState::Puppet)
        return nullptr;
    const PropSlot* slot = puppet->rightHandSlot();
    return slot && !slot->isHolding() ? puppet : nullptr;
}

PropSlot* MyPropPickUpTrigger::Slot() const
{
    RagdollPuppet* puppet = characterPuppet.get();
    return puppet ? puppet->rightHandSlot() : nullptr;
}

} // namespace torvel
