/*
 * Builds the pick-up texts and finds the line they are written to.
 */
#include "game/combat/PropOffer.h"

#include "game/frame/MyCommon.h"
#include "game/frame/PressPrompt.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiText.h"

namespace torvel::PropOffer {

std::string Offer(const std::string& propName)
{
    return std::string(MyCommon::IsJapanese() ? kWeaponJapanese : kWeaponEnglish) + " " + propName;
}

// For a prop named Bat in English: "[Weapon] Bat", then the key hint below it.
std::string OfferWithPrompt(const std::string& propName) { return Offer(propName) + "\n" + PressPrompt::Of("PickUp"); }

// Null both when the path is absent and when its object has no UiText.
UiText* FindTextInfo(Scene& scene)
{
    SceneObject* line = scene.findPath(kTextInfoPath);
    return line ? line->getComponent<UiText>() : nullptr;
}

} // namespace torvel::PropOffer
