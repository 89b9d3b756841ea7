#include "game/combat/PropOffer.h"

#include "game/frame/MyCommon.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiText.h"

namespace torvel::PropOffer {

std::string Offer(const std::string& propName)
{
    return std::string(MyCommon::IsJapanese() ? kWeaponJapanese : kWeaponEnglish) + " " + propName;
}

UiText* FindTextInfo(Scene& scene)
{
    SceneObject* line = scene.findPath(kTextInfoPath);
    return line ? line->getComponent<UiText>() : nullptr;
}

} // namespace torvel::PropOffer
