#pragma once
// The texts and the information line the pick-up triggers share.
#include <string>

namespace torvel {

class Scene;
class UiText;

namespace PropOffer {

inline constexpr const char* kTextInfoPath = "_HudCanvas/TextInfo";
inline constexpr const char* kWeaponJapanese = "【武器】";
inline constexpr const char* kWeaponEnglish = "[Weapon]";

// "[Weapon] " and the name, in the system language.
std::string Offer(const std::string& propName);
// The offer, a line break and the pick-up key hint.
std::string OfferWithPrompt(const std::string& propName);
// The scene's information line, or nothing.
UiText* FindTextInfo(Scene& scene);

} // namespace PropOffer
} // namespace torvel
