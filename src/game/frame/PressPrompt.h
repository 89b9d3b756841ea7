#pragma once
// The key hint that closes an information line ("<Press Talk>"): in English
// the action's name as the game reads it, in Japanese the on-screen button's
// own Japanese label, so the hint names what the player sees.
#include <string>
#include <string_view>

namespace torvel::PressPrompt {

// Action names: "PickUp", "Talk", "GetIn". An unknown action is named as given.
std::string Of(std::string_view action);

} // namespace torvel::PressPrompt
