/*
 * Offers a lying prop to the player and, on the button, hands it to the PropManager. Entering the
 * volume writes the offer and raises the ready flag, leaving clears both, and tick calls PickUp
 * when the button is pressed while the flag is up. The text line and the manager are settled in
 * started, so the zone handlers depend on it having run.
 */
#include "game/combat/PropExtendPickUpTrigger.h"

#include "game/combat/PropExtend.h"
#include "game/combat/PropManager.h"
#include "game/combat/PropOffer.h"
#include "game/frame/MyCommon.h"
#include "platform/anim/Animator.h"
#include "platform/input/TouchControls.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiText.h"

namespace torvel {
namespace {

const auto registeredPropExtendPickUpTrigger = ComponentType<PropExtendPickUpTrigger>("PropExtendPickUpTrigger")
                            .field("root", &PropExtendPickUpTrigger::root)
                            .field("prop", &PropExtendPickUpTrigger::prop)
                            .layerMaskField("characterLayers", &PropExtendPickUpTrigger::characterLayers)
                            .field("textInfo", &PropExtendPickUpTrigger::textInfo)
                            .field("m_propMgr", &PropExtendPickUpTrigger::m_propMgr);

void writeExtendLine(const Ref<UiText>& line, std::string text)
{
    if (UiText* t = line.get())
        t->setText(std::move(text));
}

} // namespace

void PropExtendPickUpTrigger::started()
{
    // Only empty fields are filled in, so a reference set in the designer wins over the search.
    if (!textInfo)
        if (UiText* line = PropOffer::FindTextInfo(scene()))
            textInfo = line->ref<UiText>();
    if (!m_propMgr)
        if (SceneObject* player = MyCommon::GetPlayerObject())
            if (PropManager* mgr = player->getComponentInChildren<PropManager>(true))
                m_propMgr = mgr->ref<PropManager>();
    // Checked after both searches, so that only what is still missing is reported.
    reportUnset({{bool(textInfo), "textInfo, or the HUD's information line"},
                 {bool(m_propMgr), "m_propMgr, or the player's PropManager"},
                 {bool(prop), "prop"}});
    writeExtendLine(textInfo, "");
}

void PropExtendPickUpTrigger::tick()
{
    // The button is read on every tick, ready or not: it is this trigger's button.
    if (TouchControls::GetButton(touch::kPickupPropBtn) && m_readyPickUp)
        PickUp();
}

void PropExtendPickUpTrigger::zoneEntered(Collider& other)
{
    // The layer narrows the bodies down and the root's name singles out the player, so a
    // townsperson on the same layer gets no offer.
    SceneObject& body = other.object();
    if (!LayerMask::contains(characterLayers, body.layer()) || body.root()->name() != MyCommon::playerRootName)
        return;
    // With a prop already in hand the flag stays down, and the button does nothing here.
    const PropManager* mgr = m_propMgr.get();
    const PropExtend* offered = prop.get();
    if (!mgr || mgr->isHavingProp || !offered)
        return;
    writeExtendLine(textInfo, PropOffer::OfferWithPrompt(offered->GetPropName()));
    m_readyPickUp = true;
}

void PropExtendPickUpTrigger::zoneLeft(Collider& other)
{
    if (!LayerMask::contains(characterLayers, other.object().layer()))
        return;
    writeExtendLine(textInfo, "");
    m_readyPickUp = false;
}

// The lying prop is put away, not removed: dropping brings this very object,
// with this trigger, back into the world.
void PropExtendPickUpTrigger::PickUp()
{
    PropManager* mgr = m_propMgr.get();
    if (mgr && prop)
        mgr->Equip(*prop);
    // Parenting under the stash is what lets PropManager::ReleaseStash find this object again,
    // since it walks the stash's children. Without a manager there is no stash, and the lying prop
    // stays where it is.
    if (SceneObject* lying = root.get(); lying && mgr) {
        lying->transform().setParent(&mgr->stash());
        lying->setActive(false);
    }
    if (Animator* anim = PlayerAnimator())
        anim->SetTrigger(kPickUpTrigger);
    writeExtendLine(textInfo, "");
}

// The player's animator is searched for on first use and kept; while none is found, each pick-up
// tries again.
Animator* PropExtendPickUpTrigger::PlayerAnimator()
{
    if (!m_anim)
        if (SceneObject* player = MyCommon::GetPlayerObject())
            if (Animator* anim = player->getComponentInChildren<Animator>(true))
                m_anim = anim->ref<Animator>();
    return m_anim.get();
}

} // namespace torvel
